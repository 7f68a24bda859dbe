/*
 * Answers requests for message boxes: the title is filled in first, then an installed handler
 * decides, then the platform, which gets either a modal box or a log line. Nothing is queued: the
 * caller waits for the button returned.
 */
#include "platform/ui/message_box.h"

#include <QApplication>

namespace ph {

namespace {

// One slot for the whole process, built on first use, so it can be set before main() runs.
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

QString defaultTitle(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::Warning: return QStringLiteral("Aviso");
    case QMessageBox::Critical: return QStringLiteral("Erro");
    case QMessageBox::Information: return QStringLiteral("Informação");
    case QMessageBox::Question: return QStringLiteral("Confirmação");
    case QMessageBox::NoIcon: break;
    }
    return QString();
}

}  // namespace

QMessageBox::StandardButton showMessageBox(const MessageBoxRequest& request) {
    // The request is const, so a copy takes the title; the handler sees that title too.
    MessageBoxRequest titled = request;
    if (titled.title.isEmpty()) titled.title = defaultTitle(titled.icon);
    const MessageBoxHandler& handler = installedHandler();
    // An installed handler comes before the platform check, so it also answers on offscreen.
    if (handler) return handler(titled);
    return nobodyCanSeeWindows() ? logInsteadOfShowing(titled) : showModalBox(titled);
}

QMessageBox::StandardButton logInsteadOfShowing(const MessageBoxRequest& request) {
    qWarning("%s", qUtf8Printable(request.text));
    return closingAnswer(request);
}

// Yes|No has no single button and no Cancel, so it gives No; Yes|Cancel gives Cancel; Yes|Ok gives
// the default button, or Ok without one.
QMessageBox::StandardButton closingAnswer(const MessageBoxRequest& request) {
    const QMessageBox::StandardButtons b = request.buttons;
    for (const QMessageBox::StandardButton only :
         {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::No})
        if (b == only) return only;
    if (b & QMessageBox::Cancel) return QMessageBox::Cancel;
    if (b & QMessageBox::No) return QMessageBox::No;
    return request.defaultButton != QMessageBox::NoButton ? request.defaultButton : QMessageBox::Ok;
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
    // The old handler is returned so that the caller can put it back later.
    return std::exchange(installedHandler(), std::move(handler));
}

void showErrorBox(const QString& text) {
    MessageBoxRequest request;
    request.icon = QMessageBox::Critical;
    request.text = text;
    showMessageBox(request);
}

}  // namespace ph
