/*
 * Parameter form of the carcass pH register: the user picks a production line, a slaughter date,
 * three code lists and a situation, then previews or prints. The cursor of cds_LinhaProducao is
 * shared state: the line box moves it, and the company used by the lookups, the code checks and
 * the emission-date rule is read from that row. Each lookup stores the typed codes before it opens
 * and adds the picked ones to its list. A run checks the date, then the lists, and only then opens
 * a read snapshot that lasts until the preview or print call returns.
 */
#include "reports/ph_registry/f_rmapa_registro_ph_v6.h"

#include "lookup/pesquisa_global7_report.h"
#include "platform/core/format_settings.h"
#include "platform/data/transaction.h"
#include "platform/errors.h"
#include "platform/report/print_progress.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "reports/ph_registry/document_name.h"
#include "reports/ph_registry/parameter_controls.h"
#include "reports/ph_registry/report_statements.h"

// Becomes null by itself when the form is destroyed.
QPointer<TF_RMapaRegistroPHV6> F_RMapaRegistroPHV6;

namespace {

using ph::parameter_controls::fieldLabel;
using ph::parameter_controls::listLabel;
using ph::parameter_controls::lookupButton;
using ph::parameter_controls::place;
using ph::parameter_controls::setListLabel;

const QString kTodas = QStringLiteral("<Todas>");
const QString kTodos = QStringLiteral("<Todos>");
const QString kInformeDataAbate = QStringLiteral("Informe a data do abate.");

// Turns a lookup form that does not exist into an error the user can read, instead of following a
// null pointer.
TF_PesquisaGlobal7Report& multiSelectionLookup() {
    if (!F_PesquisaGlobal7Report) throw ph::Error(QStringLiteral("A pesquisa de múltipla seleção não foi criada."));
    return *F_PesquisaGlobal7Report;
}

}  // namespace

TF_RMapaRegistroPHV6::TF_RMapaRegistroPHV6(QWidget* AOwner, ph::Connection& connection)
    : TCF_Print_Form7(AOwner), Relatorio(connection), connection_(connection) {
    setObjectName(QStringLiteral("F_RMapaRegistroPHV6"));
    setWindowTitle(QStringLiteral("R10 - Registro de pH em Meias Carcaças"));
    setFixedSize(560, 502);

    fieldLabel(lineCaption, QStringLiteral("Label1"), QStringLiteral("Linha Produção"), 54, 87, 75, 13);
    // The box fills itself whenever the data set's rows are reset, so no items are added here.
    DBLookupComboBoxLinha = new ph::DBLookupComboBox(cds_LinhaProducao, QStringLiteral("ID_LINHA_PRODUCAO"),
                                                     QStringLiteral("DESCRICAO"), this);
    place(DBLookupComboBoxLinha, QStringLiteral("DBLookupComboBoxLinha"), 133, 84, 353, 21);
    // Lines of different companies may share a description.
    DBLookupComboBoxLinha->setDetailOfRepeatedText(ph::kLineDetailField, ph::kLineDetailCaption);

    fieldLabel(slaughterDateCaption, QStringLiteral("Label2"), QStringLiteral("Data do Abate"), 60, 114, 69, 13);
    place(cxDateEditDataAbate, QStringLiteral("cxDateEditDataAbate"), 133, 110, 140, 21);

    fieldLabel(lblDestino, QStringLiteral("lblDestino"), QStringLiteral("Habilitação"), 76, 137, 53, 13, Qt::AlignLeft);
    place(edtDestinos, QStringLiteral("edtDestinos"), 133, 136, 81, 72);
    lookupButton(b_pesquisaDestino, QStringLiteral("b_pesquisaDestino"), 216, 136, 23, 22);
    listLabel(lblDestinos, QStringLiteral("lblDestinos"), kTodas, 241, 139);

    fieldLabel(lblLote, QStringLiteral("lblLote"), QStringLiteral("Lote"), 108, 215, 21, 13);
    place(edtLote, QStringLiteral("edtLote"), 133, 214, 81, 72);
    lookupButton(btnLote, QStringLiteral("btnLote"), 216, 214, 23, 23);
    listLabel(txtLote, QStringLiteral("txtLote"), kTodas, 241, 217);

    fieldLabel(lblCamara, QStringLiteral("lblCamara"), QStringLiteral("Câmara"), 93, 292, 36, 13);
    place(edtCamara, QStringLiteral("edtCamara"), 133, 292, 81, 72);
    lookupButton(btnCamara, QStringLiteral("btnCamara"), 216, 291, 23, 23);
    listLabel(txtCamara, QStringLiteral("txtCamara"), kTodas, 241, 294);

    rgSituacao = new ph::RadioGroup(QStringLiteral("Situação"), ph::situationNames(), this);
    place(rgSituacao, QStringLiteral("rgSituacao"), 133, 372, 204, 81);

    // The tab order: line, date, the three lists, the situation.
    QWidget* order[] = {DBLookupComboBoxLinha, cxDateEditDataAbate, edtDestinos, edtLote, edtCamara,
                        rgSituacao->button(0)};
    // Six controls make five pairs; the last one links the chamber list to the first radio button.
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    // The radio group moves its tab stop to the chosen item, so each button needs its place in the
    // order. This relies on situationNames() giving at least three names.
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
    // Both buttons share one handler, which tells them apart by Sender.
    B_Imprime->OnClick = [this](QObject* Sender) { B_VisualizaClick(Sender); };
}

TF_RMapaRegistroPHV6::~TF_RMapaRegistroPHV6() {
    // Hidden while the data sets and the layout still exist: hiding makes the
    // controls lose the focus and close their lists, which runs handlers.
    hide();
}

// Puts the form in its starting state each time OnShow is raised: today's date, the line the data
// set stands on after opening, and the third situation.
void TF_RMapaRegistroPHV6::FormShow(QObject*) {
    cxDateEditDataAbate->setDate(QDate::currentDate());
    Dados.openLinhaProducao();
    DBLookupComboBoxLinha->setKeyValue(
        cds_LinhaProducao.isEmpty() ? 0.0 : cds_LinhaProducao.value(QStringLiteral("ID_LINHA_PRODUCAO")).toDouble());
    rgSituacao->setItemIndex(2);
    // setKeyValue raises no OnChange, so the rule for the first line has to be worked out here.
    recalcularDataEmissao();
}

void TF_RMapaRegistroPHV6::DBLookupComboBoxLinhaCloseUp(QObject*) { recalcularDataEmissao(); }

// A line changed with the keys or the wheel prints its own company's footer
// rule too, not only one chosen in the open list.
void TF_RMapaRegistroPHV6::DBLookupComboBoxLinhaChange(QObject*) { recalcularDataEmissao(); }

// Keeps the answer for the line's company until choices() copies it; it must run again after every
// change of line.
void TF_RMapaRegistroPHV6::recalcularDataEmissao() {
    ImprimiDataEmissao = Dados.printsEmissionDate(codigoEmpresaDaLinha());
}

// Reads the row under the cursor, which the line box keeps on the line shown; 0 when there are no
// lines.
double TF_RMapaRegistroPHV6::codigoEmpresaDaLinha() const {
    if (cds_LinhaProducao.isEmpty()) return 0;
    return cds_LinhaProducao.value(QStringLiteral("CODIGO_EMPRESA")).toDouble();
}

QString TF_RMapaRegistroPHV6::dataAbateTexto() const {
    // An empty box is day 0, as the platform's date value reads it.
    return ph::FormatSettings::process().dateToStr(ph::daysToDateTime(cxDateEditDataAbate->dateValue()).date());
}

// Runs an action that may refuse a line of a list. The line is selected for the user and the error
// passed on, so nothing after the action runs.
void TF_RMapaRegistroPHV6::atLineThatIsNoInteger(const std::function<void()>& action) {
    try {
        action();
    } catch (const ph::ListLineError& e) {
        irParaLinha(e.list, e.line);
        throw;
    }
}

// The shared course of the three lookups: store the typed lines under the lookup's key, open the
// lookup with the given statement, then append the picked codes to the list they belong to.
void TF_RMapaRegistroPHV6::pesquisar(ph::RefusedLine::List list, qint32 key, const QString& sql,
                                     const std::function<void(QObject*)>& exitHandler) {
    ph::Memo* memo = lista(list);
    // Before the lookup opens, so that its statement can find the present lines; a line refused
    // here keeps it from opening.
    atLineThatIsNoInteger([&] { ph::writeListRows(list, memo->lines(), key); });
    TF_PesquisaGlobal7Report& lookup = multiSelectionLookup();
    lookup.parametrosPesquisa.Sql = sql;
    lookup.parametrosPesquisa.utilizaMultiplasSelecao = true;
    const std::optional<QStringList> picked = lookup.Open();
    // No selection came back: the list, its label and the focus stay as they are.
    if (!picked) return;
    for (const QString& code : *picked) memo->addLine(code);
    memo->setFocus();
    exitHandler(memo);
}

void TF_RMapaRegistroPHV6::b_pesquisaDestinoClick(QObject*) {
    // A code typed in another case is one of the list too: left out.
    ph::OfferedCodes codigos = codigosOferecidos();
    // The click took no focus from the list, so its exit handler may not have run yet; the codes
    // are respelled here before pesquisar stores them.
    grafarHabilitacoes(codigos);
    pesquisar(ph::RefusedLine::List::Qualifications, ph::kQualificationLookupKey,
              ph::qualificationLookupSql(connection_->engine()), [this](QObject* Sender) { edtDestinosExit(Sender); });
}

void TF_RMapaRegistroPHV6::btnLoteClick(QObject*) {
    // Throws when there is no valid date, so the lookup below is reached only with one.
    exigirDataAbate(QStringLiteral("Atenção! Informe a Data do Abate antes de informar o Lote. "));
    pesquisar(ph::RefusedLine::List::Lots, ph::kLotLookupKey,
              ph::lotLookupSql(connection_->engine(), qint64(codigoEmpresaDaLinha()), cxDateEditDataAbate->text()),
              [this](QObject* Sender) { edtLoteExit(Sender); });
}

void TF_RMapaRegistroPHV6::btnCamaraClick(QObject*) {
    // Without a date the lookup could only come up empty.
    exigirDataAbate(kInformeDataAbate);
    // Uses the date in the process's format, where the lot lookup passes the box's own text.
    pesquisar(ph::RefusedLine::List::Chambers, ph::kChamberLookupKey,
              ph::chamberLookupSql(connection_->engine(), qint64(codigoEmpresaDaLinha()), dataAbateTexto()),
              [this](QObject* Sender) { edtCamaraExit(Sender); });
}

void TF_RMapaRegistroPHV6::edtDestinosExit(QObject*) {
    ph::OfferedCodes codigos = codigosOferecidos();
    grafarHabilitacoes(codigos);
    // The label names "all" only while the list holds nothing but blanks and line breaks; any code
    // clears it.
    setListLabel(lblDestinos, edtDestinos->toPlainText().trimmed().isEmpty() ? kTodas : QString());
}

void TF_RMapaRegistroPHV6::edtLoteExit(QObject*) {
    setListLabel(txtLote, edtLote->toPlainText().trimmed().isEmpty() ? kTodos : QString());
}

void TF_RMapaRegistroPHV6::edtCamaraExit(QObject*) {
    setListLabel(txtCamara, edtCamara->toPlainText().trimmed().isEmpty() ? kTodas : QString());
}

void TF_RMapaRegistroPHV6::edtDestinosKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    // 114 is F3. Calling the button's event takes the same path as a click on it.
    if (Key == 114) b_pesquisaDestino->OnClick(b_pesquisaDestino);
}

void TF_RMapaRegistroPHV6::edtLoteKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == 114) btnLoteClick(btnLote);
}

// F3 opens the chamber lookup too, as in the other two lists.
void TF_RMapaRegistroPHV6::edtCamaraKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == 114) btnCamaraClick(btnCamara);
}

// Copies the form's state into one value for the report. The lists go in the order qualifications,
// lots, chambers, the same order conferirListas checks them in; the situation is the index of the
// radio button, -1 when none is chosen.
ph::RunChoices TF_RMapaRegistroPHV6::choices() const {
    ph::RunChoices c;
    c.idLinhaProducao = DBLookupComboBoxLinha->keyValue();
    c.dataAbate = cxDateEditDataAbate->date();
    c.situacao = rgSituacao->itemIndex();
    c.lists = {edtDestinos->lines(), edtLote->lines(), edtCamara->lines()};
    c.lineText = DBLookupComboBoxLinha->currentText();
    c.printsEmissionDate = ImprimiDataEmissao;
    return c;
}

// Built from the same line key and date that choices() hands to the report; printReport proposes
// it in the printer dialog as well.
QString TF_RMapaRegistroPHV6::ProposedPdfName() const {
    return ph::registryPdfFileName(DBLookupComboBoxLinha->keyValue(), cxDateEditDataAbate->date());
}

void TF_RMapaRegistroPHV6::B_VisualizaClick(QObject* Sender) {
    // Leaves by an exception when the date is missing or unreadable, so no result has to be
    // tested.
    exigirDataAbate(kInformeDataAbate);
    // Checked before the snapshot is opened, so none is held while the user reads the warning.
    if (const std::optional<ph::RefusedLine> refused = conferirListas()) {
        // As a line that is no integer: the user is taken to it.
        irParaLinha(refused->list, refused->line);
        // The empty title becomes "Aviso", from the warning icon.
        ph::showMessageBox({QMessageBox::Warning, QString(), refused->message, QMessageBox::Ok});
        return;
    }
    // Readings are recorded while the register is printed: every statement
    // of the run, up to the last page laid out, reads the same moment.
    ph::ReadSnapshot snapshot(*connection_);
    // The start can still meet a line that is no integer; the user is then taken to it in the same
    // way as by a lookup.
    atLineThatIsNoInteger([this] { Relatorio.start(choices()); });
    if (Sender == B_Visualiza) Preview(Sender, ppRelatorio);
    else if (Sender == B_Imprime) printReport();
    // Reached after a cancelled printer dialog too, since printReport simply returns; an exception
    // skips it.
    snapshot.commit();
}

// Built anew for each use, because the line's company or the date may have changed since. Leaving
// the qualification list calls it without checking the date, which may then be empty.
ph::OfferedCodes TF_RMapaRegistroPHV6::codigosOferecidos() {
    return ph::OfferedCodes(*connection_, qint64(codigoEmpresaDaLinha()), cxDateEditDataAbate->date());
}

// The list is rewritten only where the spelling changed it.
void TF_RMapaRegistroPHV6::grafarHabilitacoes(ph::OfferedCodes& codigos) {
    const QStringList typed = edtDestinos->lines();
    const QStringList spelled = codigos.spelledQualifications(typed);
    // Setting the text also resets the cursor and the undo history, so an unchanged list is left
    // alone.
    if (spelled != typed) edtDestinos->setPlainText(spelled.join(QLatin1Char('\n')));
}

// Lines count from 0, as in Memo::lines(), whose entries match the box's text blocks one to one.
// An index beyond the text selects nothing, but the list still gets the focus.
void TF_RMapaRegistroPHV6::irParaLinha(ph::RefusedLine::List list, int line) {
    lista(list)->selectLine(line);
    lista(list)->setFocus();
}

std::optional<ph::RefusedLine> TF_RMapaRegistroPHV6::conferirListas() {
    ph::OfferedCodes codigos = codigosOferecidos();
    grafarHabilitacoes(codigos);
    // The lists are read again after the respelling, so a refused line's number fits the text now
    // in the box.
    return codigos.firstRefused({edtDestinos->lines(), edtLote->lines(), edtCamara->lines()});
}

ph::Memo* TF_RMapaRegistroPHV6::lista(ph::RefusedLine::List list) const {
    switch (list) {
    case ph::RefusedLine::List::Qualifications: return edtDestinos;
    case ph::RefusedLine::List::Lots: return edtLote;
    case ph::RefusedLine::List::Chambers: return edtCamara;
    }
    // For a value outside the three lists; callers use the pointer without a null test.
    return edtDestinos;
}

// A button takes no focus: the date still being typed counts as typed. A
// text that is no date, or no date at all, stops the action at the date box.
void TF_RMapaRegistroPHV6::exigirDataAbate(const QString& aviso) {
    try {
        // Takes over text that has been typed but not yet accepted; without it, date() below could
        // answer for the earlier value.
        cxDateEditDataAbate->postEditValue();
    } catch (const ph::ConversionError&) {
        // The focus moves before the error goes on, so the user finds the wrong text ready to
        // correct.
        cxDateEditDataAbate->setFocus();
        throw;
    }
    if (cxDateEditDataAbate->date().isValid()) return;
    cxDateEditDataAbate->setFocus();
    ph::showMessageBox({QMessageBox::Warning, QString(), aviso, QMessageBox::Ok});
    // Ends the caller's action as well: a plain return would let btnLoteClick open its lookup
    // without a date.
    throw ph::AbortError();
}

// Lays out the whole document, asks for printer and pages, then prints the pages already laid out.
void TF_RMapaRegistroPHV6::printReport() {
    std::optional<ph::report::Document> document;
    {
        // The printer dialog offers the page range: the pages are laid out first.
        const ph::WaitCursor wait;
        // Built into the outer optional so that the document outlives this block, while the wait
        // cursor ends with it, before the dialog opens.
        document.emplace(Relatorio.document());
    }
    // The page range on offer runs from 1 to the real number of pages, known only once the layout
    // is done.
    printDialog->setMinMax(1, document->pageCount());
    printDialog->setDocumentName(document->setup().documentName);
    printDialog->setFileName(ProposedPdfName());
    // Cancelled: the laid-out document is dropped and nothing is printed.
    if (!printDialog->execute(this)) return;
    ph::report::printShowingProgress(*document, printDialog->printer(), this);
}
