/*
 * Shows the rows of a caller's select statement in a modal dialog and returns one column of the
 * row the user confirms. Open wraps the statement, opens cdsMain, prepares the search controls and
 * blocks in exec. While it blocks, a search or a click on a column title edits the statement text
 * held by cdsMain and opens it again. After an opening, cdsMainAfterOpen sets up the grid's
 * columns anew, hiding ROWID. The result is read from the row cdsMain stands on, so the data set
 * must stay open until exec has returned.
 */
#include "lookup/pesquisa_global7.h"

#include "platform/data/connection.h"
#include "platform/ui/wait_cursor.h"

#include <QHeaderView>
#include <QScopeGuard>

#include <algorithm>

TF_PesquisaGlobal7* F_PesquisaGlobal7 = nullptr;

namespace {

const QString kRowId = QStringLiteral("ROWID");

// The name is raised to upper case first, so "RowId" matches as well.
bool isRowId(const QString& fieldName) { return fieldName.toUpper() == kRowId; }

}  // namespace

TF_PesquisaGlobal7::TF_PesquisaGlobal7(QWidget* AOwner, ph::Connection& connection)
    : LookupForm(AOwner, connection), rowsSource(new ph::DataSetModel(*cdsMain, this)) {
    setObjectName(QStringLiteral("F_PesquisaGlobal7"));
    resize(506, 360);

    searchPanel->setFixedHeight(54);
    searchFieldBox->setGeometry(4, 17, 145, 21);
    searchOperatorBox->setGeometry(151, 17, 81, 21);
    // The case options stand at the right edge, as wide as their captions;
    // the search box gives up what they need beyond their usual 72 px.
    int optionsWidth = 72;
    for (const QRadioButton* option : {RadioMaiuscula, RadioMinuscula, RadioIdentico})
        optionsWidth = std::max(optionsWidth, option->sizeHint().width());
    const int optionsLeft = width() - optionsWidth;
    // With 72 px captions the options start at 506 - 72 = 434 and the box gets min(196, 198) = 196
    // px. With 90 px captions they start at 416 and the box shrinks to 180 px.
    Word_Search->setFixedWidth(std::min(196, optionsLeft - 2 - 234));
    Word_Search->move(234, 17);
    RadioMaiuscula->setGeometry(optionsLeft, 4, optionsWidth, 15);
    RadioMinuscula->setGeometry(optionsLeft, 20, optionsWidth, 15);
    RadioIdentico->setGeometry(optionsLeft, 36, optionsWidth, 15);

    rowsGrid->setObjectName(QStringLiteral("DBGrid1"));
    rowsGrid->setModel(rowsSource);
    // Must follow setModel, which gives the view a new selection model; one taken earlier would no
    // longer be the view's.
    rowsSource->followCursor(rowsGrid->selectionModel());
    rowsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rowsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    rowsGrid->setTabKeyNavigation(true);
    rowsGrid->setShowGrid(true);
    QHeaderView* titles = rowsGrid->horizontalHeader();
    QFont bold = titles->font();
    bold.setBold(true);
    titles->setFont(bold);
    titles->setSectionsClickable(true);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setHighlightSections(false);
    titles->setMouseTracking(true);
    // The row indicator: a narrow band without numbers.
    rowsGrid->verticalHeader()->setFixedWidth(12);
    rowsGrid->verticalHeader()->setDefaultSectionSize(18);
    dock()->addWidget(rowsGrid, ph::Dock::Client);
    commandMenu->attachTo(rowsGrid);

    OnShow = [this](QObject* Sender) { FormShow(Sender); };
    B_Localiza->OnClick = [this](QObject* Sender) { B_LocalizaClick(Sender); };
    searchBoxEnterItem->OnClick = [this](QObject* Sender) { searchBoxEnterItemClick(Sender); };
    cdsMain->afterOpen = [this](ph::ClientDataSet& DataSet) { cdsMainAfterOpen(DataSet); };
    connect(titles, &QHeaderView::sectionClicked, this,
            [this](int column) { ph::dispatch([this, column] { rowsGridTitleClick(column); }); });
    // Mouse events of an item view arrive at its viewport, so a filter on the grid itself would
    // miss the double click.
    rowsGrid->viewport()->installEventFilter(this);
}

ph::Variant TF_PesquisaGlobal7::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style, const QString& OrderField) {
    cdsMain->close();
    // Closes the rows on every way out, including an error raised by open. The returned value is
    // built before the guard runs.
    const auto closeRows = qScopeGuard([this] { cdsMain->close(); });
    QStringList& entries = cdsMain->sql();
    // As a subquery, the caller's statement can take a condition or an ordering on its result
    // columns, whatever clauses it contains itself.
    entries = ph::lookup::statementEntries(QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"));
    const QString orderField = ph::Connection::trimmed(OrderField);
    if (!orderField.isEmpty()) entries << QStringLiteral("ORDER BY ") + ph::lookup::quotedIdentifier(orderField);
    // Opened before the controls are filled, because offerSearchFields reads the column names from
    // the open data set.
    cdsMain->open();

    // Set before exec, since FormShow reads it to place the focus.
    WordSearch = Style == pgWordSearch;
    B_Localiza->setVisible(WordSearch);
    searchPanel->setVisible(WordSearch);
    searchMenuItem->setEnabled(WordSearch);
    if (WordSearch) {
        offerSearchFields(DefaultField);
        selectPosition(searchOperatorBox, DefaultOperator);
    }

    if (exec() != Accepted) return ph::Variant::null();
    // A search that failed left the grid empty.
    if (!cdsMain->active()) return ph::Variant::null();
    // ResultField counts from 1 and value from 0, so 3 reads index 2.
    return cdsMain->value(ResultField - 1);
}

// With the columns ROWID, CODE, NAME and DefaultField 2, CODE is selected at index 1; taking out
// ROWID moves it to index 0, still selected.
void TF_PesquisaGlobal7::offerSearchFields(int DefaultField) {
    searchFieldBox->clear();
    int rowId = -1;
    for (int i = 0; i < cdsMain->fieldCount(); ++i) {
        const QString name = cdsMain->field(i).name();
        searchFieldBox->addItem(name);
        if (isRowId(name)) rowId = i;
    }
    // The default counts the ROWID column, which is then taken off the list.
    selectPosition(searchFieldBox, DefaultField);
    if (rowId < 0) return;
    // Asked before the removal, which shifts the positions behind ROWID.
    const bool rowIdChosen = searchFieldBox->currentIndex() == rowId;
    searchFieldBox->removeItem(rowId);
    // A combo box that loses its current entry selects a neighbour, which would look like a chosen
    // default.
    if (rowIdChosen) searchFieldBox->setCurrentIndex(-1);
}

void TF_PesquisaGlobal7::FormShow(QObject*) {
    if (WordSearch) {
        focusSearchText();
    } else {
        rowsGrid->setFocus();
    }
}

void TF_PesquisaGlobal7::cdsMainAfterOpen(ph::ClientDataSet& DataSet) {
    int firstShown = -1;
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        rowsGrid->setColumnHidden(i, isRowId(DataSet.field(i).name()));
        // Stays -1 when no column is shown; the check below then leaves the current cell alone.
        if (firstShown < 0 && !rowsGrid->isColumnHidden(i)) firstShown = i;
    }
    // The current cell must not stand in a hidden column: the arrow keys
    // would not move from there.
    const int current = rowsGrid->selectedIndex();
    if (current >= 0 && firstShown >= 0 && rowsGrid->isColumnHidden(current)) rowsGrid->setSelectedIndex(firstShown);
    rowsGrid->fitColumnsToContents();
}

void TF_PesquisaGlobal7::B_LocalizaClick(QObject*) {
    {
        ph::WaitCursor wait;
        putSearchCondition();
        cdsMain->close();
        cdsMain->open();
    }
    confirmSingleRow();
}

void TF_PesquisaGlobal7::searchBoxEnterItemClick(QObject*) {
    B_Localiza->OnClick(B_Localiza);
    rowsGrid->setFocus();
}

void TF_PesquisaGlobal7::rowsGridDblClick(QObject*) { B_OK->OnClick(B_OK); }

void TF_PesquisaGlobal7::rowsGridTitleClick(int Column) {
    ph::WaitCursor wait;
    // The column's name is read from the data set while it is still open, hence before close.
    ph::lookup::replaceOrdering(cdsMain->sql(), cdsMain->field(Column).name());
    cdsMain->close();
    cdsMain->open();
}

bool TF_PesquisaGlobal7::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rowsGrid->viewport() && event->type() == QEvent::MouseButtonDblClick)
        ph::dispatch([this] { rowsGridDblClick(rowsGrid); });
    // The double click is not consumed here; the base class still decides what becomes of the
    // event.
    return LookupForm::eventFilter(watched, event);
}
