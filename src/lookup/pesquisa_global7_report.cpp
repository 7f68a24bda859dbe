/*
 * Lets the user pick one row or mark several in the result of a caller's statement, and returns
 * the texts of a fixed column. The caller fills parametrosPesquisa and calls Open, which runs the
 * statement, binds the grid columns by position and blocks in exec. Showing the window starts a
 * search at once; searches rebuild the statement from parametrosPesquisa.Sql and reopen cdsMain.
 * Marks are kept in the SEL field of the rows in cdsMain, so a new search replaces them with what
 * the statement yields. After a confirmation the parameters must survive until the picked rows are
 * gathered, and they are reset after that.
 */
#include "lookup/pesquisa_global7_report.h"

#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"

#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <algorithm>

TF_PesquisaGlobal7Report* F_PesquisaGlobal7Report = nullptr;

namespace {

const QString kSel = QStringLiteral("SEL");

// The pictures of the marking buttons: a ticked box, an empty box, and a
// ticked box beside an empty one.
enum class Marking { All, None, Invert };

void drawBox(QPainter& p, const QRect& box, bool ticked) {
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(Qt::white);
    p.drawRect(box);
    if (!ticked) return;
    p.setPen(QPen(QColor(0, 128, 0), 2));
    // For the box at (2, 2) of 13 by 13 the tick runs from (4, 8) down to (7, 12) and up to (12,
    // 4). QRect's bottom and right are 14 here, one less than position plus size.
    p.drawPolyline(QPolygon({box.topLeft() + QPoint(2, box.height() / 2),
                             box.bottomLeft() + QPoint(box.width() / 2 - 1, -2), box.topRight() + QPoint(-2, 2)}));
}

QIcon markingPicture(Marking kind) {
    QPixmap picture(18, 18);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The two boxes overlap. The empty one is drawn second, and its white fill covers the lower
    // right corner of the ticked one.
    if (kind == Marking::Invert) {
        drawBox(p, QRect(1, 1, 10, 10), true);
        drawBox(p, QRect(7, 7, 10, 10), false);
    } else {
        drawBox(p, QRect(2, 2, 13, 13), kind == Marking::All);
    }
    return QIcon(picture);
}

void styleMarkingButton(ph::SpeedButton* button, const QString& name, const QString& hint, Marking kind, int x) {
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(markingPicture(kind));
    // Callers pass x as 2, 31 and 60: a step of 29 leaves one pixel between buttons 28 wide.
    button->setGeometry(x, -1, 28, 27);
}

}  // namespace

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(QWidget* AOwner, ph::Connection& connection)
    : LookupForm(AOwner, connection) {
    setObjectName(QStringLiteral("F_PesquisaGlobal7Report"));
    resize(526, 380);

    // The search panel: case options on the right; the search row above the
    // active filter on the left.
    searchPanel->setFixedHeight(57);
    caseOptionsPanel->setObjectName(QStringLiteral("Panel3"));
    caseOptionsPanel->setFixedWidth(87);
    searchRowsPanel->setObjectName(QStringLiteral("Panel4"));
    auto* search = new ph::DockLayout(searchPanel);
    search->addWidget(caseOptionsPanel, ph::Dock::Right);
    search->addWidget(searchRowsPanel, ph::Dock::Client);
    searchRowPanel->setObjectName(QStringLiteral("Panel5"));
    searchRowPanel->setFixedHeight(35);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    pnlAtivo->setFixedHeight(22);
    auto* rows = new ph::DockLayout(searchRowsPanel);
    rows->addWidget(searchRowPanel, ph::Dock::Top);
    rows->addWidget(pnlAtivo, ph::Dock::Top);
    // The base class creates the search controls as children of searchPanel. They change parent
    // before they are placed, because a geometry is relative to the parent.
    searchFieldBox->setParent(searchRowPanel);
    searchFieldBox->setGeometry(6, 8, 145, 21);
    searchOperatorBox->setParent(searchRowPanel);
    searchOperatorBox->setGeometry(155, 8, 81, 21);
    Word_Search->setParent(searchRowPanel);
    Word_Search->setGeometry(240, 8, 196, 21);
    // Radio buttons exclude one another among siblings, so the three must move to the same panel
    // together.
    for (QRadioButton* radio : {RadioMaiuscula, RadioMinuscula, RadioIdentico}) radio->setParent(caseOptionsPanel);
    RadioMaiuscula->setGeometry(6, 6, 80, 15);
    RadioMinuscula->setGeometry(6, 22, 80, 15);
    RadioIdentico->setGeometry(6, 38, 80, 15);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setText(QStringLiteral("Ativos"));
    // Set before the toggled signal is connected further down, so building the dialog starts no
    // search.
    chkAtivos->setChecked(true);
    chkAtivos->setGeometry(6, 2, 70, 17);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    chkInativos->setText(QStringLiteral("Inativos"));
    chkInativos->setGeometry(80, 2, 80, 17);

    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->setFixedHeight(25);
    styleMarkingButton(b_SelecionarTodos, QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"),
                       Marking::All, 2);
    styleMarkingButton(b_DesmarcarTodos, QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"),
                       Marking::None, 31);
    styleMarkingButton(b_InverterSelecao, QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter Seleção"),
                       Marking::Invert, 60);
    dock()->addWidget(pnlMultiplasSelecao, ph::Dock::Bottom);

    gridPanel->setObjectName(QStringLiteral("cxGrid1"));
    (new ph::DockLayout(gridPanel))->addWidget(rowsView, ph::Dock::Client);
    dock()->addWidget(gridPanel, ph::Dock::Client);
    rowsView->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    grdColunSelecionado = rowsView->addColumn(QStringLiteral("grdColunSelecionado"));
    grdColunSelecionado->checkBox = true;
    grdColunSelecionado->width = 41;
    for (std::size_t i = 0; i < dataColumns.size(); ++i)
        dataColumns[i] = rowsView->addColumn(QStringLiteral("cxGrid1DBTableView1Column%1").arg(i + 2));
    dataColumns[0]->minWidth = 50;
    grdAtivo = rowsView->addColumn(QStringLiteral("grdAtivo"));
    // Stays hidden and only supplies the flag that rowsViewCustomDrawCell reads to colour a row.
    grdAtivo->visible = false;
    commandMenu->attachTo(rowsView);

    OnCreate = [this](QObject* Sender) { FormCreate(Sender); };
    OnShow = [this](QObject* Sender) { FormShow(Sender); };
    OnCloseQuery = [this](QObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    B_Localiza->OnClick = [this](QObject* Sender) { B_LocalizaClick(Sender); };
    // The menu item gets its own check for an empty choice, while B_OK is not rebound here and so
    // does not pass through confirmByEnter.
    okMenuItem->OnClick = [this](QObject* Sender) { confirmByEnter(Sender); };
    searchBoxEnterItem->OnClick = [this](QObject* Sender) { searchBoxEnterItemClick(Sender); };
    // A check box is clicked whenever its state changes, also from code.
    connect(chkAtivos, &QCheckBox::toggled, this, [this] { ph::dispatch([this] { chkAtivosClick(chkAtivos); }); });
    connect(chkInativos, &QCheckBox::toggled, this,
            [this] { ph::dispatch([this] { chkInativosClick(chkInativos); }); });
    rowsView->OnDblClick = [this](QObject* Sender) { rowsViewDblClick(Sender); };
    rowsView->OnCustomDrawCell = [this](QObject* Sender, ph::GridCellColors& Cell) {
        rowsViewCustomDrawCell(Sender, Cell);
    };
    b_SelecionarTodos->OnClick = [this](QObject* Sender) { b_SelecionarTodosClick(Sender); };
    b_DesmarcarTodos->OnClick = [this](QObject* Sender) { b_DesmarcarTodosClick(Sender); };
    b_InverterSelecao->OnClick = [this](QObject* Sender) { b_InverterSelecaoClick(Sender); };
}

// Gives the columns by position, as bindColumns needs them: 0 is the check mark, 1 to 9 are the
// data columns and 10 is the active flag.
std::array<ph::GridColumn*, 11> TF_PesquisaGlobal7Report::gridColumns() const {
    std::array<ph::GridColumn*, 11> columns{};
    columns.front() = grdColunSelecionado;
    std::copy(dataColumns.begin(), dataColumns.end(), columns.begin() + 1);
    columns.back() = grdAtivo;
    return columns;
}

// Assigning a fresh structure also empties the statement, so the caller must fill the parameters
// again before the next Open.
void TF_PesquisaGlobal7Report::LimparParametros() { parametrosPesquisa = TParametrosPesquisa(); }

// First opening, without any condition. It makes the result's columns known, which bindColumns and
// offerSearchFields need before the window shows.
void TF_PesquisaGlobal7Report::MontarConsulta() {
    cdsMain->close();
    cdsMain->sql() = ph::lookup::statementEntries(QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql,
                                                  QStringLiteral(") T "));
    cdsMain->open();
}

std::optional<QStringList> TF_PesquisaGlobal7Report::Open() {
    std::optional<QStringList> picked;
    const auto closeRows = qScopeGuard([this] { cdsMain->close(); });
    try {
        TParametrosPesquisa& p = parametrosPesquisa;
        pnlMultiplasSelecao->setVisible(p.utilizaMultiplasSelecao);
        grdColunSelecionado->visible = p.utilizaMultiplasSelecao;
        // A name given by the caller wins. Otherwise the word is looked for in the whole statement
        // text, regardless of letter case, and not among the result's columns.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QStringLiteral("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        // The panel's hidden state is what activeFilterShown reports, so it must be settled before
        // bindColumns and before the search at showing.
        pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
        MontarConsulta();
        B_Localiza->show();
        searchPanel->show();
        searchMenuItem->setEnabled(true);
        bindColumns();
        offerSearchFields();
        WordSearch = true;
        if (exec() == Accepted) {
            // Created before gathering, so a confirmation without marks gives an empty list, which
            // the caller can tell from a cancelled dialog.
            picked.emplace();
            gatherPicked(*picked);
            // Comes after gatherPicked, which still reads utilizaMultiplasSelecao. A cancelled
            // dialog has its parameters reset in FormCloseQuery.
            LimparParametros();
        }
    } catch (const std::exception&) {
        // The caller gets no list, or the values gathered before the error.
        LimparParametros();
    }
    return picked;
}

// Maps fields to grid columns by position. With marks, SEL, CODE, NAME, ATIVO give displayed = 3
// and shift = 0: columns 1 and 2 show CODE and NAME, and column 3, bound to ATIVO, is hidden
// because 3 < 3 fails. Without marks, CODE, NAME, ATIVO give displayed = 2 and shift = 1: field 0
// goes to column 1, and column 3 is again hidden. This works because the active flag is the
// statement's last column.
void TF_PesquisaGlobal7Report::bindColumns() {
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    const int activeField = activeFilterShown() ? cdsMain->fieldIndex(parametrosPesquisa.nomeCampoAtivo) : -1;
    const int displayed = cdsMain->fieldCount() - (activeField >= 0 ? 1 : 0);  // SEL counted
    const int shift = multi ? 0 : 1;
    const auto columns = gridColumns();
    // Stops before position 10, the active-flag column, which is bound by field index below.
    for (int position = 0; position < 10; ++position) {
        ph::GridColumn* column = columns[std::size_t(position)];
        const int field = position - shift;
        if (field >= 0 && field < cdsMain->fieldCount()) column->bindTo(field, cdsMain->field(field).name());
        else column->unbind();
        // The check-mark column at position 0 is left out, as Open has already set its visibility.
        if (position > 0) column->visible = position < displayed + shift;
    }
    // Must follow the loop, where bindTo was handed the field name SEL.
    if (multi) grdColunSelecionado->caption.clear();
    if (activeField >= 0) grdAtivo->bindTo(activeField, cdsMain->field(activeField).name());
    else grdAtivo->unbind();

    // Up to three columns share the grid's width; more keep widths that fit
    // their contents.
    rowsView->setColumnAutoWidth(displayed <= 3);
    if (displayed > 3) rowsView->applyBestFit();
}

void TF_PesquisaGlobal7Report::offerSearchFields() {
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    QStringList fields;
    for (int i = 0; i < cdsMain->fieldCount(); ++i) {
        const QString name = cdsMain->field(i).name();
        const QString upper = name.toUpper();
        // Only the field's name is raised to upper case, so nomeCampoAtivo must already be in
        // upper case to be recognised.
        if (upper == parametrosPesquisa.nomeCampoAtivo || (multi && upper == kSel)) continue;
        fields << name;
    }
    // The search text is kept for the next use of the same list; typed for
    // another list's columns it would only hide this one's rows.
    if (!searchFields_.isEmpty() && fields != searchFields_) Word_Search->clear();
    searchFields_ = fields;
    searchFieldBox->clear();
    searchFieldBox->addItems(fields);
    // The position counts the offered entries, after SEL and the flag were left out. For SEL,
    // CODE, NAME with marks, the default 2 therefore selects NAME.
    selectPosition(searchFieldBox, parametrosPesquisa.DefaultField.toInt64());
    selectPosition(searchOperatorBox, parametrosPesquisa.DefaultOperator.toInt64());
}

void TF_PesquisaGlobal7Report::gatherPicked(QStringList& picked) {
    // With marks, field 0 is SEL and the value follows it; without marks, the value is field 0
    // itself.
    const int valueField = parametrosPesquisa.utilizaMultiplasSelecao ? 1 : 0;
    if (!parametrosPesquisa.utilizaMultiplasSelecao) {
        // Confirmed on an empty grid: there is no current row, so the list is
        // empty, as a confirmation without marks gives (not a list with one
        // empty text, which a caller would add as a value).
        if (cdsMain->recNo() >= 0) picked << cdsMain->value(valueField).toString();
        return;
    }
    // When the result has a single row, it counts as picked even if it carries no mark.
    if (cdsMain->recordCount() == 1) {
        cdsMain->first();
        picked << cdsMain->value(valueField).toString();
        return;
    }
    // The walk moves the cursor and does not restore it, because Open closes the data set right
    // afterwards.
    for (cdsMain->first(); !cdsMain->eof(); cdsMain->next())
        if (cdsMain->value(kSel).toInt64() == 1) picked << cdsMain->value(valueField).toString();
}

void TF_PesquisaGlobal7Report::FormCreate(QObject*) { LimparParametros(); }

void TF_PesquisaGlobal7Report::FormShow(QObject*) {
    vAtualizandoCheck = false;
    // A changed check box starts a search through its toggled signal. "Ativos" is ticked before
    // "Inativos" is cleared; in the other order both could be clear for a moment, and
    // B_LocalizaClick would show its message.
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    focusSearchText();
    // If this search finds exactly one row, the dialog is confirmed while it is still being shown;
    // the base class holds that result until the window is up.
    B_Localiza->OnClick(B_Localiza);
    // The text kept from the last use found nothing: an empty grid would
    // look as if there were no rows at all. The whole list is shown, the
    // text still selected so that typing replaces it.
    if (cdsMain->isEmpty() && !Word_Search->text().isEmpty()) search(false);
}

void TF_PesquisaGlobal7Report::FormCloseQuery(QObject*, bool& CanClose) {
    // An accepted close keeps the parameters, because Open still needs them to gather the rows
    // after exec returns.
    if (result() != Accepted) LimparParametros();
    CanClose = true;
}

void TF_PesquisaGlobal7Report::B_LocalizaClick(QObject*) {
    // With neither state ticked no search runs, and the rows already shown stay as they are. When
    // the filter panel is hidden the check boxes do not count.
    if (activeFilterShown() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ph::MessageBoxRequest message;
        message.icon = QMessageBox::Information;
        message.title = QStringLiteral("Informação");
        message.text = QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
        ph::showMessageBox(message);
        return;
    }
    search(true);
    if (!vAtualizandoCheck) confirmSingleRow();
}

void TF_PesquisaGlobal7Report::search(bool withTypedText) {
    ph::WaitCursor wait;
    // Starts again from the caller's text instead of editing the last statement, so the flag
    // condition appended below cannot pile up from one search to the next.
    cdsMain->sql() = ph::lookup::statementEntries(QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql,
                                                  QStringLiteral(") T "));
    if (withTypedText) putSearchCondition();
    else ph::lookup::replaceCondition(cdsMain->sql(), QStringLiteral("WHERE 1 = 1"));
    if (activeFilterShown()) {
        // After the ORDER BY marker, a comment, it continues the condition.
        const bool onlyActive = chkAtivos->isChecked() && !chkInativos->isChecked();
        const bool onlyInactive = chkInativos->isChecked() && !chkAtivos->isChecked();
        const QString name = parametrosPesquisa.nomeCampoAtivo;
        // With only "Ativos" ticked and the flag ATIVO, the entry is " AND ATIVO = 1 ". With both
        // ticked it is empty, and rows of either state come back.
        cdsMain->sql() << (onlyActive     ? QStringLiteral(" AND %1 = 1 ").arg(name)
                           : onlyInactive ? QStringLiteral(" AND %1 = 0 ").arg(name)
                                          : QString());
    }
    cdsMain->close();
    cdsMain->open();
}

void TF_PesquisaGlobal7Report::searchBoxEnterItemClick(QObject*) {
    B_Localiza->OnClick(B_Localiza);
    rowsView->setFocus();
}

void TF_PesquisaGlobal7Report::searchFromCheckBox() {
    // Puts the flag back on leaving the function, also when the search raises an error; otherwise
    // later searches would stop confirming a single row.
    const QScopedValueRollback updating(vAtualizandoCheck, true);
    B_Localiza->OnClick(B_Localiza);
}

void TF_PesquisaGlobal7Report::chkAtivosClick(QObject*) { searchFromCheckBox(); }

void TF_PesquisaGlobal7Report::chkInativosClick(QObject*) { searchFromCheckBox(); }

void TF_PesquisaGlobal7Report::rowsViewDblClick(QObject*) {
    if (cdsMain->isEmpty()) return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        // gatherPicked goes by the marks, so the row must be marked before the dialog is
        // confirmed. Rows marked earlier keep their marks and are handed back too.
        cdsMain->edit();
        cdsMain->setValue(kSel, std::int32_t(1));
        cdsMain->post();
    }
    B_OK->OnClick(B_OK);
}

void TF_PesquisaGlobal7Report::confirmByEnter(QObject* Sender) {
    // Enter never confirms an empty choice: on an empty grid it does
    // nothing, and with nothing ticked it picks the highlighted row, as a
    // double click does.
    if (cdsMain->isEmpty() || cdsMain->recNo() < 0) return;
    // Once any row is ticked, the highlighted row gets no mark of its own and is picked only if it
    // is ticked.
    if (parametrosPesquisa.utilizaMultiplasSelecao && !anyRowTicked()) {
        rowsViewDblClick(Sender);
        return;
    }
    okMenuItemClick(Sender);
}

bool TF_PesquisaGlobal7Report::anyRowTicked() {
    const int current = cdsMain->recNo();
    // The rows are read by moving the data set's own cursor. The guard puts it back on the early
    // return as well, so the highlighted row is still current when rowsViewDblClick marks it.
    const auto back = qScopeGuard([&] { cdsMain->setRecNo(current); });
    for (cdsMain->first(); !cdsMain->eof(); cdsMain->next())
        if (cdsMain->value(kSel).toInt64() == 1) return true;
    return false;
}

// Writes a new mark into every row, computed by the given function from the present one. The data
// set holds the rows of the latest search, so rows which that search left out are not touched.
template <typename Mark>
void TF_PesquisaGlobal7Report::markEveryRow(Mark mark) {
    if (cdsMain->isEmpty()) return;
    const int current = cdsMain->recNo();
    for (cdsMain->first(); !cdsMain->eof(); cdsMain->next()) {
        // A value can be set only between edit and post, so each row goes through the whole
        // sequence before next moves on.
        cdsMain->edit();
        cdsMain->setValue(kSel, std::int32_t(mark(cdsMain->value(kSel))));
        cdsMain->post();
    }
    // Returns to the row the user was on, since the loop leaves the cursor at the end.
    cdsMain->setRecNo(current);
}

void TF_PesquisaGlobal7Report::b_SelecionarTodosClick(QObject*) {
    markEveryRow([](const ph::Variant&) { return 1; });
}

void TF_PesquisaGlobal7Report::b_DesmarcarTodosClick(QObject*) {
    markEveryRow([](const ph::Variant&) { return 0; });
}

void TF_PesquisaGlobal7Report::b_InverterSelecaoClick(QObject*) {
    // A mark of 0 becomes 1 and any other value becomes 0, so marks of 1, 0, 0 turn into 0, 1, 1.
    markEveryRow([](const ph::Variant& mark) { return mark.toInt64() == 0 ? 1 : 0; });
}

void TF_PesquisaGlobal7Report::rowsViewCustomDrawCell(QObject*, ph::GridCellColors& Cell) {
    // Tested first, so a selected inactive row appears white on dark blue and not in red.
    if (Cell.selected) {
        Cell.textColor = QColor(255, 255, 255);
        Cell.brushColor = QColor(10, 36, 106);
        return;
    }
    // The flag is taken from the row being drawn, through the view; cdsMain stands on the current
    // row, which is usually another one. Without the filter panel every row counts as active.
    const bool active = !activeFilterShown() || rowsView->displayText(Cell.row, grdAtivo) == QLatin1String("1");
    Cell.textColor = active ? QColor(Qt::black) : QColor(255, 0, 0);
}
