#pragma once

#include "forms/context_menu.h"
#include "forms/find_bar.h"
#include "forms/num_edit.h"
#include "platform/report/viewer.h"
#include "platform/ui/form.h"
#include "platform/ui/panel.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/tool_bar.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPointer>

#include <functional>

namespace ph::report {
class Report;
}

// The window a finished report is looked at in: its pages one under the
// other, zoomed, scrolled and paged with the keys of the page box, and
// printed. One window serves one preview:
// the caller creates it, runs Execute with the report and releases it. The
// report is laid out when the page box first gets the focus, which it does
// as soon as the window is shown.
class TCF_Preview7 : public ph::Form {
    Q_OBJECT
public:
    explicit TCF_Preview7(QWidget* AOwner = nullptr);

    // Attaches the report (the caller keeps it) and shows the window
    // modally; returns when the user has closed it.
    void Execute(ph::report::Report& Report);

    // Each control's object name is its component name ("SpeedButton3", "ToolBar1"):
    // the host finds it by that name; the README's glossary pairs the two.
    ph::report::Viewer* viewer = new ph::report::Viewer(this);
    // Under the tool bar while open: Ctrl+F opens it.
    ph::FindBar* findBar = new ph::FindBar(*viewer, this);
    ph::Panel* statusPanel = new ph::Panel(this);
    QLabel* L_Status = new QLabel(statusPanel);
    ph::ToolBar* toolBar = new ph::ToolBar(this);
    ph::SpeedButton* B_Imprime = new ph::SpeedButton(toolBar);
    ph::SpeedButton* B_SalvaPdf = new ph::SpeedButton(toolBar);
    // "Salvar PDF" has no menu item: its command is the Ctrl+S shortcut.
    QAction* savePdfCommand = new QAction(this);
    ph::ToolSeparator* toolSeparator = new ph::ToolSeparator(toolBar, 8);
    ph::SpeedButton* B_Sair = new ph::SpeedButton(toolBar);
    ph::Panel* pagingAndZoomPanel = new ph::Panel(toolBar);
    ph::Panel* pagingGroup = new ph::Panel(pagingAndZoomPanel);
    ph::SpeedButton* firstPageButton = new ph::SpeedButton(pagingGroup);
    ph::SpeedButton* priorPageButton = new ph::SpeedButton(pagingGroup);
    ph::SpeedButton* nextPageButton = new ph::SpeedButton(pagingGroup);
    ph::SpeedButton* lastPageButton = new ph::SpeedButton(pagingGroup);
    TNumEdit* pageNumberEdit = new TNumEdit(pagingGroup);
    QLabel* pagingCaption = new QLabel(pagingGroup);
    ph::Panel* zoomGroup = new ph::Panel(pagingAndZoomPanel);
    QLabel* zoomCaption = new QLabel(zoomGroup);
    ph::ContextMenu* contextMenu = new ph::ContextMenu(this);
    ph::ContextMenuItem* printItem;
    ph::ContextMenuItem* printSeparator;
    ph::ContextMenuItem* goToPageItem;
    ph::ContextMenuItem* zoomItem;
    ph::ContextMenuItem* exitSeparator;
    ph::ContextMenuItem* exitItem;
    QComboBox* zoomList = new QComboBox(zoomGroup);

    void FormShow(QObject* Sender);
    void pageNumberEditEnter(QObject* Sender);
    void pageNumberEditExit(QObject* Sender);
    void pageNumberEditKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void firstPageButtonClick(QObject* Sender);
    void priorPageButtonClick(QObject* Sender);
    void nextPageButtonClick(QObject* Sender);
    void lastPageButtonClick(QObject* Sender);
    void zoomListChange(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    // Saves the pages shown into a PDF file the user picks, as printing
    // would lay them out; the folder picked is proposed next time.
    void B_SalvaPdfClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void printItemClick(QObject* Sender);
    void exitItemClick(QObject* Sender);
    void goToPageItemClick(QObject* Sender);
    void zoomItemClick(QObject* Sender);
    void viewerStatusChange(QObject* Sender);
    void viewerPageChange(QObject* Sender);
    void findBarClose(QObject* Sender);

    // The file name "Salvar PDF" proposes, in the folder last saved to (at
    // first the user's documents folder).
    QString PdfFileName = QStringLiteral("Relatorio.pdf");

    // Asks where to save the PDF, proposing a path; an empty answer cancels.
    // The system's save dialog unless replaced (tests); returns the one replaced.
    using SaveFileChooser = std::function<QString(QWidget* parent, const QString& proposed)>;
    static SaveFileChooser setSaveFileChooser(SaveFileChooser chooser);

    // Moves the zoom `steps` percentages of the zoom list up (positive) or
    // down from the viewer's percentage, stopping at the list's ends.
    void StepZoom(int steps);

private:
    // The report has been laid out for the viewer since the window was last shown.
    bool Executed = false;
};

// The preview window being shown by the print-form base, while it is shown.
extern QPointer<TCF_Preview7> CF_Preview7;
