#include "forms/print_form7.h"

#include "forms/preview7.h"
#include "platform/core/fonts.h"
#include "platform/errors.h"
#include "platform/ui/dispatcher.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QShortcut>

namespace {

void setUpButton(ph::SpeedButton* button, const QString& name, const QString& caption, const QString& hint) {
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    // The caption sits under the picture a derived layout may give.
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QFont font = ph::fontOfFamily(u"MS Sans Serif");
    font.setPixelSize(11);
    font.setBold(true);
    button->setFont(font);
    QPalette colours = button->palette();
    colours.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(colours);
    button->setFixedWidth(65);
}

}  // namespace

TCF_Print_Form7::TCF_Print_Form7(QWidget* AOwner) : TCF_Global_Form7(AOwner) {
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(481, 199);

    printDialog->setObjectName(QStringLiteral("PrintDialog1"));
    setUpButton(B_Visualiza, QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                QStringLiteral("Exibir o relatório em vídeo"));
    setUpButton(B_Imprime, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                QStringLiteral("Imprimir o relatório"));
    setUpButton(B_Sair, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    exitSeparator->setObjectName(QStringLiteral("Template_Separator2"));
    toolBar->addItem(B_Visualiza);
    toolBar->addItem(B_Imprime);
    toolBar->addItem(exitSeparator);
    toolBar->addItem(B_Sair);

    Print_PopupMenu->setObjectName(QStringLiteral("Print_PopupMenu"));
    previewItem = Print_PopupMenu->addItem(QStringLiteral("Visualiza1"), QStringLiteral("&Visualiza"),
                                           {'I', Qt::ControlModifier});
    printItem =
        Print_PopupMenu->addItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"), {'P', Qt::ControlModifier});
    menuSeparator = Print_PopupMenu->addItem(QStringLiteral("N2"), QStringLiteral("-"));
    exitItem = Print_PopupMenu->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), {115, Qt::ControlModifier});

    OnCreate = [this](QObject* Sender) { FormCreate(Sender); };
    B_Visualiza->OnClick = [this](QObject* Sender) { B_VisualizaClick(Sender); };
    B_Imprime->OnClick = [this](QObject* Sender) { B_ImprimeClick(Sender); };
    B_Sair->OnClick = [this](QObject* Sender) { B_SairClick(Sender); };
    previewItem->OnClick = [this](QObject* Sender) { previewItemClick(Sender); };
    printItem->OnClick = [this](QObject* Sender) { printItemClick(Sender); };
    exitItem->OnClick = [this](QObject* Sender) { exitItemClick(Sender); };
    // Each command's button, menu item and shortcut are enabled together.
    B_Visualiza->followCommand(*previewItem);
    B_Imprime->followCommand(*printItem);
    B_Sair->followCommand(*exitItem);
    // Esc leaves the window as Sair does, as it leaves the preview and the
    // lookups; an open list takes its own Esc first.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { ph::raiseEvent(B_Sair->OnClick, B_Sair); });
}

void TCF_Print_Form7::FormCreate(QObject*) {
    QCoreApplication::processEvents();
    // What the layouts bound, the derived one last, runs inside the guard.
    EventoVisualizaFilho = B_Visualiza->OnClick.handler();
    EventoImprimeFilho = B_Imprime->OnClick.handler();
    B_Visualiza->OnClick = [this](QObject* Sender) { ExecutaVisualiza(Sender); };
    B_Imprime->OnClick = [this](QObject* Sender) { ExecutaImprime(Sender); };
    BotaoClicado = false;
}

void TCF_Print_Form7::ExecutaVisualiza(QObject* Sender) { Executa(EventoVisualizaFilho, Sender); }

void TCF_Print_Form7::ExecutaImprime(QObject* Sender) { Executa(EventoImprimeFilho, Sender); }

void TCF_Print_Form7::Executa(const ClickHandler& handler, QObject* Sender) {
    // The focused control runs its exit handling (an edited list is taken
    // over) before the report reads anything.
    clearActiveControl();
    // A control whose exit handling refused its text (and said why) keeps
    // the focus: the click ends there, as if that error had ended it.
    if (activeControl()) throw ph::AbortError();
    if (BotaoClicado) throw ph::AbortError();
    // Reset however the run ends; an error goes on to the error box.
    const QScopedValueRollback running(BotaoClicado, true);
    if (handler) handler(Sender);
}

void TCF_Print_Form7::B_VisualizaClick(QObject*) {}

void TCF_Print_Form7::B_ImprimeClick(QObject*) {}

void TCF_Print_Form7::B_SairClick(QObject*) { close(); }

void TCF_Print_Form7::previewItemClick(QObject*) { B_Visualiza->OnClick(B_Visualiza); }

void TCF_Print_Form7::printItemClick(QObject*) { B_Imprime->OnClick(B_Imprime); }

void TCF_Print_Form7::exitItemClick(QObject*) { B_Sair->OnClick(B_Sair); }

void TCF_Print_Form7::Preview(QObject*, ph::report::Report& Report) {
    std::unique_ptr<TCF_Preview7> preview = ph::createForm<TCF_Preview7>(this);
    CF_Preview7 = preview.get();
    preview->PdfFileName = ProposedPdfName();
    // Released once the events already queued for it have been handled.
    const auto release = qScopeGuard([&preview] { preview.release()->deleteLater(); });
    preview->Execute(Report);
}

void TCF_Print_Form7::B_ConfiguraClick(QObject*) { printDialog->execute(this); }

void TCF_Print_Form7::ToolButton6Click(QObject*) { close(); }
