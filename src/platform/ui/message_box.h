#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace ph {

// One message box the library asks for.
struct MessageBoxRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Shows a box and returns the button the user pressed.
using MessageBoxHandler = std::function<QMessageBox::StandardButton(const MessageBoxRequest&)>;

// Every message box of the library is shown here, modally, over the active
// window (or through the handler a test installed). A request without a
// title is titled by its icon: "Aviso", "Erro", "Informação", "Confirmação".
// On a platform that draws nowhere (offscreen, minimal) the box is logged
// instead (logInsteadOfShowing).
QMessageBox::StandardButton showMessageBox(const MessageBoxRequest& request);

// Installs the handler that shows message boxes; an empty one restores the
// modal box. Returns the handler it replaces.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

// For a process where nobody could see or answer a box: writes the text to
// Qt's log and answers as closing the box would (closingAnswer).
QMessageBox::StandardButton logInsteadOfShowing(const MessageBoxRequest& request);

// The answer closing the box gives: its only button, else Cancel, else No,
// else its default button, else OK.
QMessageBox::StandardButton closingAnswer(const MessageBoxRequest& request);

// The standard error box: a critical box with the error's text and OK,
// titled "Erro".
void showErrorBox(const QString& text);

}  // namespace ph
