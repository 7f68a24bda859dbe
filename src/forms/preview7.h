#pragma once

#include "forms/context_menu.h"
#include "forms/num_edit.h"
#include "platform/report/viewer.h"
#include "platform/ui/form.h"
#include "platform/ui/panel.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/tool_bar.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>

#include <functional>

namespace ph::report {
class Report;
}

// The window a finished report is looked at in: page by page, zoomed, paged
// with the keys of the page box, and printed. One window serves one preview:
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

    ph::report::Viewer* ppViewer1 = new ph::report::Viewer(this);
    ph::Panel* Panel1 = new ph::Panel(this);
    QLabel* L_Status = new QLabel(Panel1);
    ph::ToolBar* ToolBar1 = new ph::ToolBar(this);
    ph::SpeedButton* B_Imprime = new ph::SpeedButton(ToolBar1);
    ph::SpeedButton* B_SalvaPdf = new ph::SpeedButton(ToolBar1);
    ph::ToolSeparator* ToolButton7 = new ph::ToolSeparator(ToolBar1, 8);
    ph::SpeedButton* B_Sair = new ph::SpeedButton(ToolBar1);
    ph::Panel* Panel4 = new ph::Panel(ToolBar1);
    ph::Panel* Panel2 = new ph::Panel(Panel4);
    ph::SpeedButton* SpeedButton3 = new ph::SpeedButton(Panel2);
    ph::SpeedButton* SpeedButton4 = new ph::SpeedButton(Panel2);
    ph::SpeedButton* SpeedButton5 = new ph::SpeedButton(Panel2);
    ph::SpeedButton* SpeedButton6 = new ph::SpeedButton(Panel2);
    TNumEdit* NumEdit1 = new TNumEdit(Panel2);
    QLabel* Label2 = new QLabel(Panel2);
    ph::Panel* Panel3 = new ph::Panel(Panel4);
    QLabel* Label3 = new QLabel(Panel3);
    ph::ContextMenu* PopupMenu1 = new ph::ContextMenu(this);
    ph::ContextMenuItem* Imprime1;
    ph::ContextMenuItem* N1;
    ph::ContextMenuItem* Irparapgina1;
    ph::ContextMenuItem* Zoom1;
    ph::ContextMenuItem* N3;
    ph::ContextMenuItem* Sair1;
    QComboBox* AdrockComboBox1 = new QComboBox(Panel3);

    void FormShow(QObject* Sender);
    void NumEdit1Enter(QObject* Sender);
    void NumEdit1Exit(QObject* Sender);
    void NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void SpeedButton3Click(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void SpeedButton6Click(QObject* Sender);
    void AdrockComboBox1Change(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    // Saves the pages shown into a PDF file the user picks, as printing
    // would lay them out; the folder picked is proposed next time.
    void B_SalvaPdfClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void Imprime1Click(QObject* Sender);
    void Sair1Click(QObject* Sender);
    void Irparapgina1Click(QObject* Sender);
    void Zoom1Click(QObject* Sender);
    void ppViewer1StatusChange(QObject* Sender);
    void ppViewer1PageChange(QObject* Sender);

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
