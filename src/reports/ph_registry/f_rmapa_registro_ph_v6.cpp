#include "reports/ph_registry/f_rmapa_registro_ph_v6.h"

#include "lookup/pesquisa_global7_report.h"
#include "platform/data/transaction.h"
#include "platform/errors.h"
#include "platform/report/print_progress.h"
#include "platform/report/report_generator.h"
#include "platform/core/fonts.h"
#include "platform/core/format_settings.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "reports/ph_registry/anomaly_codes.h"
#include "reports/ph_registry/report_statements.h"
#include "session/server_routines.h"

#include <QPainter>

QPointer<TF_RMapaRegistroPHV6> F_RMapaRegistroPHV6;

namespace {

constexpr qint32 kChaveCamaraPesquisa = ph::kChamberLookupKey;
constexpr qint32 kChaveCamara = 2;
constexpr qint32 kChaveProcedencia = ph::kQualificationLookupKey;
constexpr qint32 kChaveLote = ph::kLotLookupKey;
constexpr qint32 kChaveLegendaProcedencia = 5;
constexpr qint32 kChaveLegendaAnomalia = 6;

const QString kTodas = QStringLiteral("<Todas>");
const QString kTodos = QStringLiteral("<Todos>");
const QString kInformeDataAbate = QStringLiteral("Informe a data do abate.");

QFont windowFont(bool bold = false) {
    QFont font = ph::fontOfFamily(u"MS Sans Serif");
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

void place(QWidget* control, const QString& name, int left, int top, int width, int height) {
    control->setObjectName(name);
    control->setGeometry(left, top, width, height);
}

// A caption left of its control. The layout sized it to its text in the
// original font; a wider substitute grows it to the left, so that it never
// loses letters nor covers its control.
void fieldLabel(QLabel* label, const QString& name, const QString& text, int left, int top, int width, int height,
                Qt::Alignment alignment = Qt::AlignRight) {
    label->setText(text);
    label->setAlignment(alignment | Qt::AlignTop);
    const int needed = std::max(width, label->sizeHint().width());
    place(label, name, left + width - needed, top, needed, height);
}

// The label beside a lookup button: navy, bold, sized to its text.
void listLabel(QLabel* label, const QString& name, int left, int top) {
    label->setObjectName(name);
    label->setFont(windowFont(true));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(colours);
    label->move(left, top);
    label->setText(kTodas);
    label->adjustSize();
}

void setListLabel(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

QIcon searchGlyph() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 128), 2));
    painter.drawEllipse(QRectF(2, 2, 8, 8));
    painter.setPen(QPen(QColor(0, 0, 128), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    return QIcon(pixmap);
}

void lookupButton(ph::SpeedButton* button, const QString& name, int left, int top, int width, int height) {
    place(button, name, left, top, width, height);
    button->setIcon(searchGlyph());
    button->setToolTip(QStringLiteral("Pesquisar"));
}

TF_PesquisaGlobal7Report& multiSelectionLookup() {
    if (!F_PesquisaGlobal7Report) throw ph::Error(QStringLiteral("A pesquisa de múltipla seleção não foi criada."));
    return *F_PesquisaGlobal7Report;
}

}  // namespace

TF_RMapaRegistroPHV6::TF_RMapaRegistroPHV6(QWidget* AOwner, ph::Connection& connection)
    : TCF_Print_Form7(AOwner), Dados(connection), Layout(Dados), connection_(connection) {
    setObjectName(QStringLiteral("F_RMapaRegistroPHV6"));
    setWindowTitle(QStringLiteral("R10 - Registro de pH em Meias Carcaças"));
    setFixedSize(560, 502);

    fieldLabel(Label1, QStringLiteral("Label1"), QStringLiteral("Linha Produção"), 54, 87, 75, 13);
    DBLookupComboBoxLinha = new ph::DBLookupComboBox(cds_LinhaProducao, QStringLiteral("ID_LINHA_PRODUCAO"),
                                                     QStringLiteral("DESCRICAO"), this);
    place(DBLookupComboBoxLinha, QStringLiteral("DBLookupComboBoxLinha"), 133, 84, 353, 21);
    // Lines of different companies may share a description.
    DBLookupComboBoxLinha->setDetailOfRepeatedText(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("empresa"));

    fieldLabel(Label2, QStringLiteral("Label2"), QStringLiteral("Data do Abate"), 60, 114, 69, 13);
    place(cxDateEditDataAbate, QStringLiteral("cxDateEditDataAbate"), 133, 110, 140, 21);

    fieldLabel(lblDestino, QStringLiteral("lblDestino"), QStringLiteral("Habilitação"), 76, 137, 53, 13, Qt::AlignLeft);
    place(edtDestinos, QStringLiteral("edtDestinos"), 133, 136, 81, 72);
    lookupButton(b_pesquisaDestino, QStringLiteral("b_pesquisaDestino"), 216, 136, 23, 22);
    listLabel(lblDestinos, QStringLiteral("lblDestinos"), 241, 139);

    fieldLabel(lblLote, QStringLiteral("lblLote"), QStringLiteral("Lote"), 108, 215, 21, 13);
    place(edtLote, QStringLiteral("edtLote"), 133, 214, 81, 72);
    lookupButton(btnLote, QStringLiteral("btnLote"), 216, 214, 23, 23);
    listLabel(txtLote, QStringLiteral("txtLote"), 241, 217);

    fieldLabel(lblCamara, QStringLiteral("lblCamara"), QStringLiteral("Câmara"), 93, 292, 36, 13);
    place(edtCamara, QStringLiteral("edtCamara"), 133, 292, 81, 72);
    lookupButton(btnCamara, QStringLiteral("btnCamara"), 216, 291, 23, 23);
    listLabel(txtCamara, QStringLiteral("txtCamara"), 241, 294);

    rgSituacao = new ph::RadioGroup(QStringLiteral("Situação"),
                                    {QStringLiteral("Conforme"), QStringLiteral("Não Conforme"), QStringLiteral("Todas")},
                                    this);
    place(rgSituacao, QStringLiteral("rgSituacao"), 133, 372, 204, 81);

    // The tab order: line, date, the three lists, the situation.
    QWidget* order[] = {DBLookupComboBoxLinha, cxDateEditDataAbate, edtDestinos, edtLote, edtCamara,
                        rgSituacao->button(0)};
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    for (int i = 1; i < 3; ++i) setTabOrder(rgSituacao->button(i - 1), rgSituacao->button(i));

    OnShow = [this](QObject* Sender) { FormShow(Sender); };
    DBLookupComboBoxLinha->OnCloseUp = [this](QObject* Sender) { DBLookupComboBoxLinhaCloseUp(Sender); };
    DBLookupComboBoxLinha->OnChange = [this](QObject* Sender) { DBLookupComboBoxLinhaChange(Sender); };
    b_pesquisaDestino->OnClick = [this](QObject* Sender) { b_pesquisaDestinoClick(Sender); };
    btnLote->OnClick = [this](QObject* Sender) { btnLoteClick(Sender); };
    btnCamara->OnClick = [this](QObject* Sender) { btnCamaraClick(Sender); };
    edtDestinos->OnExit = [this](QObject* Sender) { edtDestinosExit(Sender); };
    edtLote->OnExit = [this](QObject* Sender) { edtLoteExit(Sender); };
    edtCamara->OnExit = [this](QObject* Sender) { edtCamaraExit(Sender); };
    edtDestinos->OnKeyDown = [this](QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
        edtDestinosKeyDown(Sender, Key, Shift);
    };
    edtLote->OnKeyDown = [this](QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
        edtLoteKeyDown(Sender, Key, Shift);
    };
    edtCamara->OnKeyDown = [this](QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
        edtCamaraKeyDown(Sender, Key, Shift);
    };
    B_Visualiza->OnClick = [this](QObject* Sender) { B_VisualizaClick(Sender); };
    B_Imprime->OnClick = [this](QObject* Sender) { B_VisualizaClick(Sender); };

    ppRelatorio.BeforePrint = [this] { ppRelatorioBeforePrint(); };
    Layout.ppHeaderBand1.BeforePrint = [this] { ppHeaderBand1BeforePrint(); };
    Layout.ppGroupHeaderBand1.BeforePrint = [this] { ppGroupHeaderBand1BeforePrint(); };
    Layout.ppDetailBand1.BeforePrint = [this] { ppDetailBand1BeforePrint(); };
    Layout.ppDetailBand5.BeforePrint = [this] { ppDetailBand5BeforePrint(); };
    Layout.ppSummaryBand2.BeforePrint = [this] { ppSummaryBand2BeforePrint(); };
    Layout.ppSummaryBand1.BeforePrint = [this] { ppSummaryBand1BeforePrint(); };
}

TF_RMapaRegistroPHV6::~TF_RMapaRegistroPHV6() {
    // Hidden while the data sets and the layout still exist: hiding makes the
    // controls lose the focus and close their lists, which runs handlers.
    hide();
}

void TF_RMapaRegistroPHV6::FormShow(QObject*) {
    cxDateEditDataAbate->setDate(QDate::currentDate());
    Dados.openLinhaProducao();
    DBLookupComboBoxLinha->setKeyValue(
        cds_LinhaProducao.isEmpty() ? 0.0 : cds_LinhaProducao.value(QStringLiteral("ID_LINHA_PRODUCAO")).toDouble());
    rgSituacao->setItemIndex(2);
    recalcularDataEmissao();
}

void TF_RMapaRegistroPHV6::DBLookupComboBoxLinhaCloseUp(QObject*) { recalcularDataEmissao(); }

// A line changed with the keys or the wheel prints its own company's footer
// rule too, not only one chosen in the open list.
void TF_RMapaRegistroPHV6::DBLookupComboBoxLinhaChange(QObject*) { recalcularDataEmissao(); }

void TF_RMapaRegistroPHV6::recalcularDataEmissao() {
    ImprimiDataEmissao = Dados.printsEmissionDate(codigoEmpresaDaLinha());
}

double TF_RMapaRegistroPHV6::codigoEmpresaDaLinha() const {
    if (cds_LinhaProducao.isEmpty()) return 0;
    return cds_LinhaProducao.value(QStringLiteral("CODIGO_EMPRESA")).toDouble();
}

QString TF_RMapaRegistroPHV6::dataAbateTexto() const {
    // An empty box is day 0, as the platform's date value reads it.
    return ph::FormatSettings::process().dateToStr(ph::daysToDateTime(cxDateEditDataAbate->dateValue()).date());
}

void TF_RMapaRegistroPHV6::writeScratchRows(const ListFilter& filter,
                                            const std::function<void(const QString&)>& written) {
    LimpaClausulaIn(filter.key);
    const ph::FormatSettings& settings = ph::FormatSettings::process();
    const QStringList lines = filter.list->lines();
    for (int index = 0; index < lines.size(); ++index) {
        const QString& line = lines[index];
        if (line.trimmed().isEmpty()) continue;
        ph::Variant value(line.trimmed());
        if (filter.integers) {
            try {
                value = ph::Variant(std::int32_t(settings.strToInt(line)));
            } catch (const ph::ConversionError&) {
                // The user is taken to the line to correct.
                filter.list->selectLine(index);
                filter.list->setFocus();
                throw;
            }
        }
        InsereClausulaIn(filter.key, value);
        if (written) written(line);
    }
}

void TF_RMapaRegistroPHV6::pesquisar(const ListFilter& filter, const QString& sql,
                                     const std::function<void(QObject*)>& exitHandler) {
    writeScratchRows(filter, {});
    TF_PesquisaGlobal7Report& lookup = multiSelectionLookup();
    lookup.parametrosPesquisa.Sql = sql;
    lookup.parametrosPesquisa.utilizaMultiplasSelecao = true;
    const std::optional<QStringList> picked = lookup.Open();
    if (!picked) return;
    for (const QString& code : *picked) filter.list->addLine(code);
    filter.list->setFocus();
    exitHandler(filter.list);
}

void TF_RMapaRegistroPHV6::b_pesquisaDestinoClick(QObject*) {
    // A code typed in another case is one of the list too: left out.
    ph::OfferedCodes codigos = codigosOferecidos();
    grafarHabilitacoes(codigos);
    pesquisar({edtDestinos, kChaveProcedencia, false}, ph::qualificationLookupSql(connection_->engine()),
              [this](QObject* Sender) { edtDestinosExit(Sender); });
}

void TF_RMapaRegistroPHV6::btnLoteClick(QObject*) {
    exigirDataAbate(QStringLiteral("Atenção! Informe a Data do Abate antes de informar o Lote. "));
    pesquisar({edtLote, kChaveLote, true},
              ph::lotLookupSql(connection_->engine(), qint64(codigoEmpresaDaLinha()), cxDateEditDataAbate->text()),
              [this](QObject* Sender) { edtLoteExit(Sender); });
}

void TF_RMapaRegistroPHV6::btnCamaraClick(QObject*) {
    // Without a date the lookup could only come up empty.
    exigirDataAbate(kInformeDataAbate);
    pesquisar({edtCamara, kChaveCamaraPesquisa, true},
              ph::chamberLookupSql(connection_->engine(), qint64(codigoEmpresaDaLinha()), dataAbateTexto()),
              [this](QObject* Sender) { edtCamaraExit(Sender); });
}

void TF_RMapaRegistroPHV6::edtDestinosExit(QObject*) {
    ph::OfferedCodes codigos = codigosOferecidos();
    grafarHabilitacoes(codigos);
    setListLabel(lblDestinos, edtDestinos->toPlainText().trimmed().isEmpty() ? kTodas : QString());
}

void TF_RMapaRegistroPHV6::edtLoteExit(QObject*) {
    setListLabel(txtLote, edtLote->toPlainText().trimmed().isEmpty() ? kTodos : QString());
}

void TF_RMapaRegistroPHV6::edtCamaraExit(QObject*) {
    setListLabel(txtCamara, edtCamara->toPlainText().trimmed().isEmpty() ? kTodas : QString());
}

void TF_RMapaRegistroPHV6::edtDestinosKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == 114) b_pesquisaDestino->OnClick(b_pesquisaDestino);
}

void TF_RMapaRegistroPHV6::edtLoteKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == 114) btnLoteClick(btnLote);
}

// F3 opens the chamber lookup too, as in the other two lists.
void TF_RMapaRegistroPHV6::edtCamaraKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == 114) btnCamaraClick(btnCamara);
}

QString TF_RMapaRegistroPHV6::montarFiltro(const ListFilter& filter, qint16& flag) {
    flag = 0;
    QString header;
    writeScratchRows(filter, [&](const QString& line) {
        flag = 1;
        header = header.trimmed().isEmpty() ? line : header + QStringLiteral(", ") + line;
    });
    return header.trimmed().isEmpty() ? kTodas : header;
}

void TF_RMapaRegistroPHV6::montarFiltroCamara() {
    listaCamaraFiltro = montarFiltro({edtCamara, kChaveCamara, true}, filtrarCamara);
}

void TF_RMapaRegistroPHV6::montarFiltroLote() {
    listaLoteFiltro = montarFiltro({edtLote, kChaveLote, true}, filtrarLote);
}

void TF_RMapaRegistroPHV6::montarFiltroProcedencia() {
    listaProcedenciaFiltro = montarFiltro({edtDestinos, kChaveProcedencia, false}, filtrarProcedencia);
}

ph::ReportSelection TF_RMapaRegistroPHV6::selection() const {
    ph::ReportSelection s;
    s.situacao = rgSituacao->itemIndex();
    s.idLinhaProducao = DBLookupComboBoxLinha->keyValue();
    s.dataAbate = cxDateEditDataAbate->date();
    s.filtrarCamara = filtrarCamara;
    s.filtrarProcedencia = filtrarProcedencia;
    s.filtrarLote = filtrarLote;
    return s;
}

QString TF_RMapaRegistroPHV6::ProposedPdfName() const {
    return QStringLiteral("R10-%1-%2.pdf")
        .arg(QString::number(DBLookupComboBoxLinha->keyValue(), 'g', 15), cxDateEditDataAbate->date().toString(Qt::ISODate));
}

void TF_RMapaRegistroPHV6::B_VisualizaClick(QObject* Sender) {
    exigirDataAbate(kInformeDataAbate);
    if (const std::optional<ph::RefusedLine> refused = conferirListas()) {
        // As a line that is no integer: the user is taken to it.
        ph::Memo* list = lista(refused->list);
        list->selectLine(refused->line);
        list->setFocus();
        ph::showMessageBox({QMessageBox::Warning, QString(), refused->message, QMessageBox::Ok});
        return;
    }
    // Readings are recorded while the register is printed: every statement
    // of the run, up to the last page laid out, reads the same moment.
    ph::ReadSnapshot snapshot(*connection_);
    montarFiltroCamara();
    montarFiltroLote();
    montarFiltroProcedencia();
    Dados.openRelatorio(selection());
    if (Sender == B_Visualiza)
        Preview(Sender, ppRelatorio);
    else if (Sender == B_Imprime)
        printReport();
    snapshot.commit();
}

ph::OfferedCodes TF_RMapaRegistroPHV6::codigosOferecidos() {
    return ph::OfferedCodes(*connection_, qint64(codigoEmpresaDaLinha()), cxDateEditDataAbate->date());
}

// The list is rewritten only where the spelling changed it.
void TF_RMapaRegistroPHV6::grafarHabilitacoes(ph::OfferedCodes& codigos) {
    const QStringList typed = edtDestinos->lines();
    const QStringList spelled = codigos.spelledQualifications(typed);
    if (spelled != typed) edtDestinos->setPlainText(spelled.join(QLatin1Char('\n')));
}

std::optional<ph::RefusedLine> TF_RMapaRegistroPHV6::conferirListas() {
    ph::OfferedCodes codigos = codigosOferecidos();
    grafarHabilitacoes(codigos);
    return codigos.firstRefused({edtDestinos->lines(), edtLote->lines(), edtCamara->lines()});
}

ph::Memo* TF_RMapaRegistroPHV6::lista(ph::RefusedLine::List list) const {
    switch (list) {
    case ph::RefusedLine::List::Qualifications: return edtDestinos;
    case ph::RefusedLine::List::Lots: return edtLote;
    case ph::RefusedLine::List::Chambers: return edtCamara;
    }
    return edtDestinos;
}

// A button takes no focus: the date still being typed counts as typed. A
// text that is no date, or no date at all, stops the action at the date box.
void TF_RMapaRegistroPHV6::exigirDataAbate(const QString& aviso) {
    try {
        cxDateEditDataAbate->postEditValue();
    } catch (const ph::ConversionError&) {
        cxDateEditDataAbate->setFocus();
        throw;
    }
    if (cxDateEditDataAbate->date().isValid()) return;
    cxDateEditDataAbate->setFocus();
    ph::showMessageBox({QMessageBox::Warning, QString(), aviso, QMessageBox::Ok});
    throw ph::AbortError();
}

void TF_RMapaRegistroPHV6::printReport() {
    std::optional<ph::report::Document> document;
    {
        // The printer dialog offers the page range: the pages are laid out first.
        const ph::WaitCursor wait;
        document.emplace(ph::report::ReportGenerator(ppRelatorio).generate());
    }
    PrintDialog1->setMinMax(1, document->pageCount());
    PrintDialog1->setDocumentName(document->setup().documentName);
    if (!PrintDialog1->execute(this)) return;
    ph::report::printShowingProgress(*document, PrintDialog1->printer(), this);
}

void TF_RMapaRegistroPHV6::ppRelatorioBeforePrint() {
    // Built before anything prints, so that both legends describe this run's
    // readings also when no chamber footer prints (an empty run clears them).
    montarLegendas();
    lotesDaAbertura_.reset();
    ph::report::Image& logo = Layout.ppImage1;
    if (logo.visible && logo.tag == 0) {
        logo.tag = 1;
        try {
            const std::optional<QImage> picture = LogotipoEmpresa();
            logo.picture = picture ? *picture : QImage();
        } catch (const std::exception&) {
            // The report goes on without a logo.
        }
    }
    Layout.ppLblCamara.text = listaCamaraFiltro;
    Layout.ppLblLote.text = listaLoteFiltro;
    Layout.ppLblProcedencia.text = listaProcedenciaFiltro;
    mostrarEscolhasSemLeituras();
}

// Without readings the parameter block has no row to read: it prints the
// window's own choices, and the page body says that nothing was found.
void TF_RMapaRegistroPHV6::mostrarEscolhasSemLeituras() {
    const bool semLeituras = cds_Relatorio.isEmpty();
    const QAbstractButton* situacao = rgSituacao->button(rgSituacao->itemIndex());
    Layout.lineChoice.choice.text = DBLookupComboBoxLinha->currentText();
    Layout.dateChoice.choice.text = dataAbateTexto();
    Layout.situationChoice.choice.text = situacao ? situacao->text() : QString();
    for (ph::PhRegistryLayout::ChoiceEcho* echo : {&Layout.lineChoice, &Layout.dateChoice, &Layout.situationChoice}) {
        echo->field.visible = !semLeituras;
        echo->choice.visible = semLeituras;
    }
    Layout.noReadings.visible = semLeituras;
}

void TF_RMapaRegistroPHV6::ppHeaderBand1BeforePrint() {
    Layout.ppLabel7.visible = ImprimiDataEmissao;
    Layout.ppSystemVariable1.visible = ImprimiDataEmissao;
}

void TF_RMapaRegistroPHV6::ppGroupHeaderBand1BeforePrint() {
    const ph::OpeningSelection opening = Dados.currentOpening(selection());
    // The lots of an opening are the same on every page of its section.
    const bool printedAgain = lotesDaAbertura_ == opening.idHistoricoAberturaCamara;
    if (!printedAgain) {
        Dados.openLotes(opening);
        lotesDaAbertura_ = opening.idHistoricoAberturaCamara;
    }
    // A list longer than one row prints under the section's first header only:
    // printed again, the header keeps its one-row height, whatever the number
    // of lots, and leaves its pages to the readings.
    const int lotes = Dados.cds_lotes.recordCount();
    const bool listaInteira = !printedAgain || lotes <= Layout.ppSubReport2.report.columns.count;
    Layout.ppSubReport2.visible = listaInteira;
    Layout.lotsElsewhere.visible = !listaInteira;
    Layout.lotsElsewhere.text = QStringLiteral("%1 lotes (ver início da abertura)").arg(lotes);
}

void TF_RMapaRegistroPHV6::ppDetailBand1BeforePrint() {
    const ph::OpeningSelection opening = Dados.currentOpening(selection());
    Dados.openRelatorioItem(opening);
    Dados.openTotal(opening);
}

void TF_RMapaRegistroPHV6::ppDetailBand5BeforePrint() {
    const bool anomalies =
        !Dados.cds_RelatorioItem.value(QStringLiteral("ANOMALIAS")).toString().trimmed().isEmpty();
    Layout.ppShape18.fill = anomalies ? QColor(255, 0, 0) : QColor(255, 255, 255);
    Layout.ppDBText24.color = anomalies ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

void TF_RMapaRegistroPHV6::ppSummaryBand2BeforePrint() {
    const ph::OpeningSelection opening = Dados.currentOpening(selection());
    Dados.openLegenda(opening.idCamara, opening.idHistoricoAberturaCamara);
}

void TF_RMapaRegistroPHV6::ppSummaryBand1BeforePrint() {
    Dados.openLegendaAnomalias();
    Layout.ppSubReport5.visible = !Dados.cdsLegendaAnomalias.isEmpty();
}

void TF_RMapaRegistroPHV6::montarLegendas() {
    limparClausula(kChaveLegendaProcedencia);
    limparClausula(kChaveLegendaAnomalia);
    ph::ClientDataSet& anomalias = Dados.Q_Anomalias;
    Dados.openAnomalias(selection());
    QStringList procedencias;
    QStringList codigos;
    procedencias.reserve(anomalias.recordCount());
    for (anomalias.first(); !anomalias.eof(); anomalias.next()) {
        procedencias << anomalias.value(QStringLiteral("SIGLA")).toString();
        const ph::Variant codes = anomalias.value(QStringLiteral("ANOMALIAS"));
        if (!codes.isNull()) codigos << ph::splitAnomalyCodes(codes.toString());
    }
    inserirClausulaQuantidade(kChaveLegendaProcedencia, procedencias, 1.0);
    // A code the legend cannot take is left out; the others go in.
    Dados.insertLegendRowsSkippingRefused(kChaveLegendaAnomalia, codigos, 1.0);
}

void TF_RMapaRegistroPHV6::inserirClausulaQuantidade(qint32 chave, const QStringList& codigos, double quantidade) {
    Dados.insertLegendRows(chave, codigos, quantidade);
}

void TF_RMapaRegistroPHV6::limparClausula(qint32 chave) { LimpaClausulaIn(chave); }
