#pragma once

#include "forms/context_menu.h"
#include "forms/global_form7.h"
#include "platform/report/print_dialog.h"
#include "platform/ui/speed_button.h"

namespace ph::report {
class Report;
}

// The base of the report parameter windows: Visualiza, Imprime and Sair in
// the tool band, and a guard that lets one report run at a time.
//
// A derived window binds the clicks of B_Visualiza and B_Imprime to its own
// B_VisualizaClick in its constructor (its layout); FormCreate, raised by
// ph::createForm once the whole window exists, saves those handlers and puts
// the guarded runs in their place. The derived handler is then called only
// when no other run is under way, after the focused control has run its exit
// handling, with the button as Sender.
class TCF_Print_Form7 : public TCF_Global_Form7 {
    Q_OBJECT
public:
    explicit TCF_Print_Form7(QWidget* AOwner = nullptr);

    // Object names are the component names (see the README's glossary).
    ph::report::PrintDialog* printDialog = new ph::report::PrintDialog(this);
    ph::SpeedButton* B_Imprime = new ph::SpeedButton(toolBar);
    ph::SpeedButton* B_Visualiza = new ph::SpeedButton(toolBar);
    ph::SpeedButton* B_Sair = new ph::SpeedButton(toolBar);
    ph::ToolSeparator* exitSeparator = new ph::ToolSeparator(toolBar, 8);
    // Attached to nothing: it is never shown and its shortcuts do nothing,
    // unless a derived window attaches it.
    ph::ContextMenu* Print_PopupMenu = new ph::ContextMenu(this);
    ph::ContextMenuItem* printItem;
    ph::ContextMenuItem* menuSeparator;
    ph::ContextMenuItem* exitItem;
    ph::ContextMenuItem* previewItem;

    void FormCreate(QObject* Sender);
    // Empty: what the buttons run when a derived window brings no handler.
    void B_VisualizaClick(QObject* Sender);
    void B_ImprimeClick(QObject* Sender);
    void B_SairClick(QObject* Sender);
    void previewItemClick(QObject* Sender);
    void printItemClick(QObject* Sender);
    void exitItemClick(QObject* Sender);

    // Shows the report (which stays the caller's) in a new preview window of
    // this window's and returns when the user has closed it; the preview
    // window is released however the preview ends.
    void Preview(QObject* Sender, ph::report::Report& Report);
    // The file name the preview's "Salvar PDF" proposes for the report shown.
    virtual QString ProposedPdfName() const { return QStringLiteral("Relatorio.pdf"); }

    // Offered to derived windows; no layout binds them.
    void B_ConfiguraClick(QObject* Sender);
    void ToolButton6Click(QObject* Sender);

private:
    using ClickHandler = ph::Event<void(QObject*)>::Handler;

    void ExecutaVisualiza(QObject* Sender);
    void ExecutaImprime(QObject* Sender);
    void Executa(const ClickHandler& handler, QObject* Sender);

    // A Visualiza or Imprime run is under way.
    bool BotaoClicado = false;
    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;
};
