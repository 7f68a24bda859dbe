#pragma once

#include "lookup/grid_table_view.h"
#include "lookup/lookup_form.h"
#include "platform/data/variant.h"
#include "session/global_library.h"

#include <QCheckBox>
#include <QStringList>

#include <array>
#include <optional>

// What a caller of the multi-selection lookup fills before each use; the
// dialog puts it back to these defaults after every use.
struct TParametrosPesquisa {
    // The statement: SEL (a constant 0) first in multi-selection use, then
    // up to nine display columns, the first of them handed back, then an
    // optional active flag (1 active, 0 inactive).
    QString Sql;
    ph::Variant ResultField = std::int32_t(1);  // not read: the handed-back column is fixed
    ph::Variant DefaultField = std::int32_t(2);
    ph::Variant DefaultOperator = std::int32_t(3);
    // The active-flag column in upper case; empty detects ATIVO in the statement.
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;  // not read: the search panel is always shown
    bool utilizaMultiplasSelecao = false;
};

// The lookup of the report windows: works as the single-selection lookup and
// adds check marks on any number of rows, the filter on an active flag with
// inactive rows in red, and a search at every showing. Hands back the first
// data column of the picked rows as texts.
class TF_PesquisaGlobal7Report : public ph::LookupForm {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7Report(QWidget* AOwner = nullptr, ph::Connection& connection = mainConnection());

    ph::Panel* caseOptionsPanel = new ph::Panel(searchPanel);
    ph::Panel* searchRowsPanel = new ph::Panel(searchPanel);
    ph::Panel* searchRowPanel = new ph::Panel(searchRowsPanel);
    ph::Panel* pnlAtivo = new ph::Panel(searchRowsPanel);
    QCheckBox* chkAtivos = new QCheckBox(pnlAtivo);
    QCheckBox* chkInativos = new QCheckBox(pnlAtivo);
    ph::Panel* pnlMultiplasSelecao = new ph::Panel(this);
    ph::SpeedButton* b_SelecionarTodos = new ph::SpeedButton(pnlMultiplasSelecao);
    ph::SpeedButton* b_DesmarcarTodos = new ph::SpeedButton(pnlMultiplasSelecao);
    ph::SpeedButton* b_InverterSelecao = new ph::SpeedButton(pnlMultiplasSelecao);
    ph::Panel* gridPanel = new ph::Panel(this);
    ph::GridTableView* rowsView = new ph::GridTableView(*cdsMain, gridPanel);
    ph::GridColumn* grdColunSelecionado;
    // The statement's display columns in order; the first is handed back.
    std::array<ph::GridColumn*, 9> dataColumns{};
    ph::GridColumn* grdAtivo;

    TParametrosPesquisa parametrosPesquisa;
    // Set while a search started by "Ativos" or "Inativos" runs: such a
    // search never confirms a single row.
    bool vAtualizandoCheck = false;

    // Shows the rows of parametrosPesquisa.Sql modally. Confirmed: the first
    // data column, as text, of the only row, or of every marked row in the
    // data set's order (single use: of the current row; an empty grid gives
    // an empty list). Cancelled, or the statement failed: none. Errors are
    // not shown; the list gathered before an error is kept.
    std::optional<QStringList> Open();

    void LimparParametros();
    void MontarConsulta();

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void B_LocalizaClick(QObject* Sender);
    void searchBoxEnterItemClick(QObject* Sender);
    void chkAtivosClick(QObject* Sender);
    void chkInativosClick(QObject* Sender);
    void rowsViewDblClick(QObject* Sender);
    // Enter, where the search box does not take it: OK with a choice.
    void confirmByEnter(QObject* Sender);
    void b_SelecionarTodosClick(QObject* Sender);
    void b_DesmarcarTodosClick(QObject* Sender);
    void b_InverterSelecaoClick(QObject* Sender);
    void rowsViewCustomDrawCell(QObject* Sender, ph::GridCellColors& Cell);

private:
    std::array<ph::GridColumn*, 11> gridColumns() const;
    bool activeFilterShown() const { return !pnlAtivo->isHidden(); }
    void bindColumns();
    void offerSearchFields();
    void gatherPicked(QStringList& picked);
    void searchFromCheckBox();
    bool anyRowTicked();
    // Runs the statement with the typed search condition, or for every row,
    // under the active filter.
    void search(bool withTypedText);
    template <typename Mark>
    void markEveryRow(Mark mark);

    // The search fields of the last use.
    QStringList searchFields_;
};

// The library's multi-selection lookup (owned by the library's application
// object).
extern TF_PesquisaGlobal7Report* F_PesquisaGlobal7Report;
