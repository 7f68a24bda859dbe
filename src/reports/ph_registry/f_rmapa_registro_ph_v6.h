#pragma once

#include "forms/print_form7.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/lookup_combo_box.h"
#include "platform/ui/memo.h"
#include "platform/ui/radio_group.h"
#include "reports/ph_registry/ph_registry_run.h"
#include "session/global_library.h"

#include <QLabel>
#include <QPointer>
#include <optional>

// "R10 - Registro de pH em Meias Carcaças": the user picks the production
// line, the slaughter date, the situation and the lists of qualifications,
// lots and chambers, and previews or prints the report. The lists reach the
// report's statements as scratch rows and 0/1 flags. The window checks the
// choices and hands them to its run, which makes the report.
class TF_RMapaRegistroPHV6 : public TCF_Print_Form7 {
    Q_OBJECT
public:
    explicit TF_RMapaRegistroPHV6(QWidget* AOwner = nullptr, ph::Connection& connection = mainConnection());
    ~TF_RMapaRegistroPHV6() override;

    // The report the window runs; kept from run to run (the logo is read once).
    ph::PhRegistryRun Relatorio;
    ph::PhRegistryData& Dados = Relatorio.data();
    ph::PhRegistryLayout& Layout = Relatorio.layout();
    ph::ClientDataSet& cds_LinhaProducao = Dados.cds_LinhaProducao;
    ph::ClientDataSet& cds_Relatorio = Dados.cds_Relatorio;
    ph::report::Report& ppRelatorio = Layout.ppRelatorio;

    QLabel* lineCaption = new QLabel(this);
    ph::DBLookupComboBox* DBLookupComboBoxLinha;
    QLabel* slaughterDateCaption = new QLabel(this);
    ph::DateEdit* cxDateEditDataAbate = new ph::DateEdit(this);
    QLabel* lblDestino = new QLabel(this);
    ph::Memo* edtDestinos = new ph::Memo(this);
    ph::SpeedButton* b_pesquisaDestino = new ph::SpeedButton(this);
    QLabel* lblDestinos = new QLabel(this);
    QLabel* lblLote = new QLabel(this);
    ph::Memo* edtLote = new ph::Memo(this);
    ph::SpeedButton* btnLote = new ph::SpeedButton(this);
    QLabel* txtLote = new QLabel(this);
    QLabel* lblCamara = new QLabel(this);
    ph::Memo* edtCamara = new ph::Memo(this);
    ph::SpeedButton* btnCamara = new ph::SpeedButton(this);
    QLabel* txtCamara = new QLabel(this);
    ph::RadioGroup* rgSituacao;

    // The company of the chosen line wants the emission date in the footer.
    bool ImprimiDataEmissao = false;

    void FormShow(QObject* Sender);
    void DBLookupComboBoxLinhaCloseUp(QObject* Sender);
    void DBLookupComboBoxLinhaChange(QObject* Sender);
    void b_pesquisaDestinoClick(QObject* Sender);
    void btnLoteClick(QObject* Sender);
    void btnCamaraClick(QObject* Sender);
    void edtDestinosExit(QObject* Sender);
    void edtLoteExit(QObject* Sender);
    void edtCamaraExit(QObject* Sender);
    void edtDestinosKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtLoteKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtCamaraKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void B_VisualizaClick(QObject* Sender);

    // What the controls chose, as a run takes it.
    ph::RunChoices choices() const;
    // Spells the qualification codes of the lists as the database has them
    // and returns the first line that its lookup would not offer for the
    // line and day chosen, or none: such a line must not reach a run.
    std::optional<ph::RefusedLine> conferirListas();
    // R10-<line id>-<yyyy-mm-dd>.pdf
    QString ProposedPdfName() const override;

private:
    // Runs `action`; a list line that is no integer takes the user to it.
    void atLineThatIsNoInteger(const std::function<void()>& action);
    void pesquisar(ph::RefusedLine::List list, qint32 key, const QString& sql,
                   const std::function<void(QObject*)>& exitHandler);
    double codigoEmpresaDaLinha() const;
    QString dataAbateTexto() const;
    void recalcularDataEmissao();
    ph::OfferedCodes codigosOferecidos();
    void grafarHabilitacoes(ph::OfferedCodes& codigos);
    void exigirDataAbate(const QString& aviso);
    ph::Memo* lista(ph::RefusedLine::List list) const;
    void irParaLinha(ph::RefusedLine::List list, int line);
    void printReport();

    // The window may outlive the connection (LibExit); see ConnectionRef.
    ph::ConnectionRef connection_;
};

// The report window opened last by the entry point.
extern QPointer<TF_RMapaRegistroPHV6> F_RMapaRegistroPHV6;
