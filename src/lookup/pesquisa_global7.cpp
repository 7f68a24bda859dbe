#include "lookup/pesquisa_global7.h"

#include "platform/data/connection.h"
#include "platform/ui/wait_cursor.h"

#include <QHeaderView>
#include <QScopeGuard>

#include <algorithm>

TF_PesquisaGlobal7* F_PesquisaGlobal7 = nullptr;

namespace {

const QString kRowId = QStringLiteral("ROWID");

bool isRowId(const QString& fieldName) { return fieldName.toUpper() == kRowId; }

}  // namespace

TF_PesquisaGlobal7::TF_PesquisaGlobal7(QWidget* AOwner, ph::Connection& connection)
    : LookupForm(AOwner, connection), DataSource1(new ph::DataSetModel(*cdsMain, this)) {
    setObjectName(QStringLiteral("F_PesquisaGlobal7"));
    resize(506, 360);

    Panel1->setFixedHeight(54);
    ComboBox1->setGeometry(4, 17, 145, 21);
    ComboBox2->setGeometry(151, 17, 81, 21);
    // The case options stand at the right edge, as wide as their captions;
    // the search box gives up what they need beyond their usual 72 px.
    int optionsWidth = 72;
    for (const QRadioButton* option : {RadioMaiuscula, RadioMinuscula, RadioIdentico})
        optionsWidth = std::max(optionsWidth, option->sizeHint().width());
    const int optionsLeft = width() - optionsWidth;
    Word_Search->setFixedWidth(std::min(196, optionsLeft - 2 - 234));
    Word_Search->move(234, 17);
    RadioMaiuscula->setGeometry(optionsLeft, 4, optionsWidth, 15);
    RadioMinuscula->setGeometry(optionsLeft, 20, optionsWidth, 15);
    RadioIdentico->setGeometry(optionsLeft, 36, optionsWidth, 15);

    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(DataSource1);
    DataSource1->followCursor(DBGrid1->selectionModel());
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setTabKeyNavigation(true);
    DBGrid1->setShowGrid(true);
    QHeaderView* titles = DBGrid1->horizontalHeader();
    QFont bold = titles->font();
    bold.setBold(true);
    titles->setFont(bold);
    titles->setSectionsClickable(true);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setHighlightSections(false);
    titles->setMouseTracking(true);
    // The row indicator: a narrow band without numbers.
    DBGrid1->verticalHeader()->setFixedWidth(12);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    dock()->addWidget(DBGrid1, ph::Dock::Client);
    PopupMenu1->attachTo(DBGrid1);

    OnShow = [this](QObject* Sender) { FormShow(Sender); };
    B_Localiza->OnClick = [this](QObject* Sender) { B_LocalizaClick(Sender); };
    Localizar1->OnClick = [this](QObject* Sender) { Localizar1Click(Sender); };
    cdsMain->afterOpen = [this](ph::ClientDataSet& DataSet) { cdsMainAfterOpen(DataSet); };
    connect(titles, &QHeaderView::sectionClicked, this,
            [this](int column) { ph::dispatch([this, column] { DBGrid1TitleClick(column); }); });
    DBGrid1->viewport()->installEventFilter(this);
}

ph::Variant TF_PesquisaGlobal7::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style, const QString& OrderField) {
    cdsMain->close();
    const auto closeRows = qScopeGuard([this] { cdsMain->close(); });
    QStringList& entries = cdsMain->sql();
    entries = ph::lookup::statementEntries(QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"));
    const QString orderField = ph::Connection::trimmed(OrderField);
    if (!orderField.isEmpty()) entries << QStringLiteral("ORDER BY ") + ph::lookup::quotedIdentifier(orderField);
    cdsMain->open();

    WordSearch = Style == pgWordSearch;
    B_Localiza->setVisible(WordSearch);
    Panel1->setVisible(WordSearch);
    Pesquisar1->setEnabled(WordSearch);
    if (WordSearch) {
        offerSearchFields(DefaultField);
        selectPosition(ComboBox2, DefaultOperator);
    }

    if (exec() != Accepted) return ph::Variant::null();
    // A search that failed left the grid empty.
    if (!cdsMain->active()) return ph::Variant::null();
    return cdsMain->value(ResultField - 1);
}

void TF_PesquisaGlobal7::offerSearchFields(int DefaultField) {
    ComboBox1->clear();
    int rowId = -1;
    for (int i = 0; i < cdsMain->fieldCount(); ++i) {
        const QString name = cdsMain->field(i).name();
        ComboBox1->addItem(name);
        if (isRowId(name)) rowId = i;
    }
    // The default counts the ROWID column, which is then taken off the list.
    selectPosition(ComboBox1, DefaultField);
    if (rowId < 0) return;
    const bool rowIdChosen = ComboBox1->currentIndex() == rowId;
    ComboBox1->removeItem(rowId);
    if (rowIdChosen) ComboBox1->setCurrentIndex(-1);
}

void TF_PesquisaGlobal7::FormShow(QObject*) {
    if (WordSearch) {
        focusSearchText();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal7::cdsMainAfterOpen(ph::ClientDataSet& DataSet) {
    int firstShown = -1;
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        DBGrid1->setColumnHidden(i, isRowId(DataSet.field(i).name()));
        if (firstShown < 0 && !DBGrid1->isColumnHidden(i)) firstShown = i;
    }
    // The current cell must not stand in a hidden column: the arrow keys
    // would not move from there.
    const int current = DBGrid1->selectedIndex();
    if (current >= 0 && firstShown >= 0 && DBGrid1->isColumnHidden(current)) DBGrid1->setSelectedIndex(firstShown);
    DBGrid1->fitColumnsToContents();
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

void TF_PesquisaGlobal7::Localizar1Click(QObject*) {
    B_Localiza->OnClick(B_Localiza);
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal7::DBGrid1DblClick(QObject*) { B_OK->OnClick(B_OK); }

void TF_PesquisaGlobal7::DBGrid1TitleClick(int Column) {
    ph::WaitCursor wait;
    ph::lookup::replaceOrdering(cdsMain->sql(), cdsMain->field(Column).name());
    cdsMain->close();
    cdsMain->open();
}

bool TF_PesquisaGlobal7::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick)
        ph::dispatch([this] { DBGrid1DblClick(DBGrid1); });
    return LookupForm::eventFilter(watched, event);
}
