#include "platform/ui/message_box.h"

#include <QApplication>

namespace ph {

namespace {

MessageBoxHandler& installedHandler() {
    static MessageBoxHandler handler;
    return handler;
}

QMessageBox::StandardButton showModalBox(const MessageBoxRequest& request) {
    QMessageBox box(request.icon, request.title, request.text, request.buttons, QApplication::activeWindow());
    if (request.defaultButton != QMessageBox::NoButton) box.setDefaultButton(request.defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Platforms that draw nowhere: a box there could never be answered.
bool nobodyCanSeeWindows() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace

QMessageBox::StandardButton showMessageBox(const MessageBoxRequest& request) {
    const MessageBoxHandler& handler = installedHandler();
    if (handler) return handler(request);
    return nobodyCanSeeWindows() ? logInsteadOfShowing(request) : showModalBox(request);
}

QMessageBox::StandardButton logInsteadOfShowing(const MessageBoxRequest& request) {
    qWarning("%s", qUtf8Printable(request.text));
    return closingAnswer(request);
}

QMessageBox::StandardButton closingAnswer(const MessageBoxRequest& request) {
    const QMessageBox::StandardButtons b = request.buttons;
    for (const QMessageBox::StandardButton only : {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::No})
        if (b == only) return only;
    if (b & QMessageBox::Cancel) return QMessageBox::Cancel;
    if (b & QMessageBox::No) return QMessageBox::No;
    return request.defaultButton != QMessageBox::NoButton ? request.defaultButton : QMessageBox::Ok;
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(installedHandler(), std::move(handler));
}

void showErrorBox(const QString& text) {
    MessageBoxRequest request;
    request.icon = QMessageBox::Critical;
    request.title = QGuiApplication::applicationDisplayName();
    request.text = text;
    showMessageBox(request);
}

}  // namespace ph
