#pragma once

#include "forms/context_menu.h"
#include "lookup/search_statement.h"
#include "platform/data/client_data_set.h"
#include "platform/ui/bevel.h"
#include "platform/ui/dock_layout.h"
#include "platform/ui/form.h"
#include "platform/ui/panel.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/tool_bar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

// How a lookup is used: picking only, or picking with the search panel.
enum pgStyle { pgSingle, pgWordSearch };

namespace ph {

class Connection;

// What the two lookup dialogs share: the white tool band with OK, Cancela and
// Localizar, the search controls, the two context menus and their shortcuts,
// the data set that holds the rows of the caller's statement, and the search
// mechanics. Each dialog places the search controls in its own panels, adds
// its grid and binds the handlers that differ (the search itself, and where
// the focus goes after Enter in the search box).
class LookupForm : public Form {
    Q_OBJECT
public:
    // The statement runs on the given connection (the main connection of the
    // library).
    LookupForm(QWidget* AOwner, Connection& connection);

    Panel* Panel_ToolBar = new Panel(this);
    Panel* Panel_TopToolBar = new Panel(Panel_ToolBar);
    ToolBar* toolBar = new ToolBar(Panel_ToolBar);
    Bevel* Bevel_Panel = new Bevel(Panel_ToolBar);
    SpeedButton* B_OK = new SpeedButton(toolBar);
    SpeedButton* B_Cancela = new SpeedButton(toolBar);
    ToolSeparator* toolSeparator = new ToolSeparator(toolBar);
    SpeedButton* B_Localiza = new SpeedButton(toolBar);

    Panel* searchPanel = new Panel(this);
    QComboBox* searchFieldBox = new QComboBox(searchPanel);
    QComboBox* searchOperatorBox = new QComboBox(searchPanel);
    QLineEdit* Word_Search = new QLineEdit(searchPanel);
    QRadioButton* RadioMaiuscula = new QRadioButton(searchPanel);
    QRadioButton* RadioMinuscula = new QRadioButton(searchPanel);
    QRadioButton* RadioIdentico = new QRadioButton(searchPanel);

    ContextMenu* commandMenu = new ContextMenu(this);
    ContextMenuItem* searchMenuItem;
    ContextMenuItem* okMenuItem;
    ContextMenuItem* cancelMenuItem;
    ContextMenu* searchBoxMenu = new ContextMenu(this);
    ContextMenuItem* searchBoxEnterItem;

    ClientDataSet* cdsMain;

    // Set while a use runs with the search panel; read when the window shows.
    bool WordSearch = false;

    // Raised when the window is about to close with its modal result set;
    // clearing CanClose keeps it open.
    Event<void(QObject* Sender, bool& CanClose)> OnCloseQuery;

    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void okMenuItemClick(QObject* Sender);
    void cancelMenuItemClick(QObject* Sender);
    void searchMenuItemClick(QObject* Sender);
    void Word_SearchChange(QObject* Sender);
    void Word_SearchKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

    // Closing with a modal result. A close asked for while the window is
    // still being shown takes effect as soon as it is up.
    void done(int result) override;

protected:
    DockLayout* dock() const { return dock_; }

    // Puts the focus in the search box with its text selected, so typing
    // replaces it.
    void focusSearchText();

    // Search steps shared by both dialogs: the condition built from the
    // chosen column, operator, case option and typed text goes between the
    // markers, and the typed value is bound.
    void putSearchCondition();
    // After a search that found rows: with a second row the cursor goes back
    // to the first and the whole action ends silently; with exactly one row
    // the dialog is confirmed.
    void confirmSingleRow();
    // Selects the entry at a position counted from 1; a position outside the
    // list leaves no entry selected.
    static void selectPosition(QComboBox* box, qint64 position);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    lookup::CaseOption caseOption() const;

    DockLayout* dock_;
    bool showing_ = false;
    int pendingResult_ = -1;
};

}  // namespace ph
