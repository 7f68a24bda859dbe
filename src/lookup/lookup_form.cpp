/*
 * Builds a search dialog and carries its result: a tool band with OK, Cancel and Find, a panel for
 * field, operator, text and letter case, and two menus that hold the shortcuts. Menu items call
 * the OnClick of the matching button, so a handler replaced on the button serves the menu too.
 * putSearchCondition hands the panel's choices to the data set cdsMain. OK and Cancel end in done,
 * which asks OnCloseQuery first and puts a result aside while the window is still being shown.
 */
#include "lookup/lookup_form.h"

#include "platform/core/fonts.h"
#include "platform/errors.h"
#include "platform/ui/keys.h"
#include "platform/ui/tool_band.h"

#include <QKeyEvent>

#include <utility>

namespace ph {

namespace {

// Virtual-key numbers, not Qt::Key values: they are compared with what virtualKey returns and
// given to ShortCut.
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kF3 = 114;

void styleToolButton(SpeedButton* button, const QString& name, const QString& caption) {
    button->setObjectName(name);
    button->setText(caption);
    button->setFixedSize(65, 26);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    // Navy while enabled; disabled, the caption keeps the style's grey.
    QPalette colours = button->palette();
    // The disabled group is left out on purpose; setting the colour for all groups would make a
    // disabled button look enabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        colours.setColor(group, QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(colours);
}

void styleCaseOption(QRadioButton* radio, const QString& name, const QString& caption) {
    radio->setObjectName(name);
    radio->setText(caption);
    // Tahoma where the system has it; Liberation Sans is about as wide.
    QFont small = fontOfFamilies({u"Tahoma", u"Liberation Sans"});
    // A size in pixels does not change with the screen's resolution setting, in step with the
    // fixed widths used in this form.
    small.setPixelSize(10);
    small.setBold(true);
    radio->setFont(small);
    QPalette colours = radio->palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    radio->setPalette(colours);
}

}  // namespace

LookupForm::LookupForm(QWidget* AOwner, Connection& connection)
    : Form(AOwner), cdsMain(new ClientDataSet(connection, this)), dock_(new DockLayout(this)) {
    setWindowTitle(QStringLiteral("Pesquisa "));
    setPosition(FormPosition::ActiveWindowCenter);
    QFont font = ph::fontOfFamily(u"MS Sans Serif");
    font.setPixelSize(11);
    setFont(font);

    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    toolBar->setObjectName(QStringLiteral("ToolBar2"));
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    layOutToolBand(*this, *Panel_ToolBar, *Panel_TopToolBar, *toolBar, *Bevel_Panel);

    styleToolButton(B_OK, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    styleToolButton(B_Cancela, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    styleToolButton(B_Localiza, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"));
    toolSeparator->setObjectName(QStringLiteral("ToolButton1"));
    // The window shows no hints; the text is kept with the button.
    B_Localiza->setStatusTip(QStringLiteral("Localiza um registro"));
    // Matches the empty search box at the start; from then on Word_SearchChange keeps the button
    // in step with the text.
    B_Localiza->setEnabled(false);
    for (QWidget* item : {static_cast<QWidget*>(B_OK), static_cast<QWidget*>(B_Cancela),
                          static_cast<QWidget*>(toolSeparator), static_cast<QWidget*>(B_Localiza)})
        toolBar->addItem(item);

    searchPanel->setObjectName(QStringLiteral("Panel1"));
    dock_->addWidget(searchPanel, Dock::Top);

    searchFieldBox->setObjectName(QStringLiteral("ComboBox1"));
    searchFieldBox->setFixedWidth(145);
    searchOperatorBox->setObjectName(QStringLiteral("ComboBox2"));
    searchOperatorBox->setFixedWidth(81);
    // putSearchCondition passes the shown text on, not an index, so these words are part of what
    // applySearch receives. selectPosition goes by their place, so the order counts as well.
    searchOperatorBox->addItems({QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                                 QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                                 QStringLiteral(">="), QStringLiteral("<>")});
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setFixedWidth(196);
    styleCaseOption(RadioMaiuscula, QStringLiteral("RadioMaiuscula"), QStringLiteral("&Maiúsculas"));
    styleCaseOption(RadioMinuscula, QStringLiteral("RadioMinuscula"), QStringLiteral("Mi&núsculas"));
    styleCaseOption(RadioIdentico, QStringLiteral("RadioIdentico"), QStringLiteral("&Idêntico"));
    // Gives the group a choice from the start, so the first search uses upper case unless the user
    // picks another option.
    RadioMaiuscula->setChecked(true);

    commandMenu->setObjectName(QStringLiteral("PopupMenu1"));
    searchMenuItem = commandMenu->addItem(QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), ShortCut{kF3});
    commandMenu->addItem(QStringLiteral("N1"), QStringLiteral("-"));
    okMenuItem = commandMenu->addItem(QStringLiteral("OK1"), QStringLiteral("OK"), ShortCut{kEnter});
    cancelMenuItem = commandMenu->addItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), ShortCut{kEscape});
    commandMenu->attachTo(this);
    searchBoxMenu->setObjectName(QStringLiteral("PopupMenu2"));
    // Enter is on both menus: here for the search box, on commandMenu for the form. This item gets
    // no handler in the constructor; the search that Enter starts in the box comes from
    // Word_SearchKeyDown.
    searchBoxEnterItem =
        searchBoxMenu->addItem(QStringLiteral("Localizar1"), QStringLiteral("Localizar"), ShortCut{kEnter});
    searchBoxMenu->attachTo(Word_Search);

    cdsMain->setObjectName(QStringLiteral("cdsMain"));

    B_OK->OnClick = [this](QObject* Sender) { B_OKClick(Sender); };
    B_Cancela->OnClick = [this](QObject* Sender) { B_CancelaClick(Sender); };
    okMenuItem->OnClick = [this](QObject* Sender) { okMenuItemClick(Sender); };
    cancelMenuItem->OnClick = [this](QObject* Sender) { cancelMenuItemClick(Sender); };
    searchMenuItem->OnClick = [this](QObject* Sender) { searchMenuItemClick(Sender); };
    // textChanged also fires when code sets the text, so the button's state is right for a text
    // that was not typed.
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this] { dispatch([this] { Word_SearchChange(Word_Search); }); });
    // Sends the box's events through eventFilter, which is what calls Word_SearchKeyDown.
    Word_Search->installEventFilter(this);
}

// Goes through this class's done, so OnCloseQuery can still keep the window open.
void LookupForm::B_OKClick(QObject*) { done(Accepted); }

void LookupForm::B_CancelaClick(QObject*) { done(Rejected); }

void LookupForm::okMenuItemClick(QObject*) { B_OK->OnClick(B_OK); }

void LookupForm::cancelMenuItemClick(QObject*) { B_Cancela->OnClick(B_Cancela); }

void LookupForm::searchMenuItemClick(QObject*) { B_Localiza->OnClick(B_Localiza); }

// Blanks count as text: the button is disabled just for an empty box.
void LookupForm::Word_SearchChange(QObject*) { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

void LookupForm::Word_SearchKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == kEnter) B_Localiza->OnClick(B_Localiza);
}

bool LookupForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Word_Search || event->type() != QEvent::KeyPress) return Form::eventFilter(watched, event);
    // The search box's key-down: its menu has already had the key.
    const auto* key = static_cast<QKeyEvent*>(event);
    // A copy: a change that Word_SearchKeyDown makes to Key ends here, and the false returned
    // below lets the edit handle the key as usual.
    int code = virtualKey(*key);
    dispatch([&] { Word_SearchKeyDown(Word_Search, code, shiftState(*key)); });
    return false;
}

// Exact is also the answer when no button is checked.
lookup::CaseOption LookupForm::caseOption() const {
    if (RadioMaiuscula->isChecked()) return lookup::CaseOption::Upper;
    if (RadioMinuscula->isChecked()) return lookup::CaseOption::Lower;
    return lookup::CaseOption::Exact;
}

void LookupForm::putSearchCondition() {
    lookup::applySearch(*cdsMain, searchFieldBox->currentText(), searchOperatorBox->currentText(), Word_Search->text(),
                        caseOption());
}

// Accepts the dialog by itself when the search left one row. It tells by moving, not by counting:
// with one row next() reaches the end and OK is pressed. With three, next() stops on the second,
// the cursor goes back to the first and AbortError also ends the caller's work. With no rows it
// does nothing.
void LookupForm::confirmSingleRow() {
    if (cdsMain->isEmpty()) return;
    cdsMain->first();
    cdsMain->next();
    if (!cdsMain->eof()) {
        cdsMain->first();
        throw AbortError();
    }
    B_OK->OnClick(B_OK);
}

// Positions count from 1: in a box of 9 items, 1 selects index 0 and 9 selects index 8. 0,
// negative numbers and 10 clear the selection. The range is checked before the cast, so a large
// value cannot wrap into a valid index.
void LookupForm::selectPosition(QComboBox* box, qint64 position) {
    box->setCurrentIndex(position >= 1 && position <= box->count() ? int(position - 1) : -1);
}

void LookupForm::done(int result) {
    if (showing_) {
        // A second call during the same showing replaces the first result.
        pendingResult_ = result;
        return;
    }
    // Set before the query, so that a handler of OnCloseQuery can read from result() how the
    // dialog is ending.
    setResult(result);
    bool canClose = true;
    raiseEvent(OnCloseQuery, this, canClose);
    if (canClose) Form::done(result);
}

void LookupForm::showEvent(QShowEvent* event) {
    // Code run by the showing may already call done, for example through confirmSingleRow; the
    // flag makes done store the result instead of closing.
    showing_ = true;
    Form::showEvent(event);
    // Must be cleared before the queued done runs, or that call would be put aside as well. -1
    // stands for no result, since Rejected is 0 and has to count as one.
    showing_ = false;
    // Qt cannot close a window from inside its own showing: the close waits
    // for the window's event loop.
    if (const int result = std::exchange(pendingResult_, -1); result >= 0)
        QMetaObject::invokeMethod(
            this, [this, result] { done(result); }, Qt::QueuedConnection);
}

void LookupForm::focusSearchText() {
    Word_Search->setFocus();
    // Selects at once, so that typing replaces the old text even before the queued call below has
    // run.
    Word_Search->selectAll();
    // The edit may still hold a queued update from the last use that moves
    // the caret to the end: select again once that has run.
    QMetaObject::invokeMethod(Word_Search, &QLineEdit::selectAll, Qt::QueuedConnection);
}

}  // namespace ph
