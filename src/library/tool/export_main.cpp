// The headless export of the pH registry report; see report_export.h.
#include "library/report_export.h"
#include "library/signal_cleanup.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

QtMessageHandler qtHandler = nullptr;

// Run from cron there is no XDG_RUNTIME_DIR; Qt then uses a folder of its
// own and says so on every run, which a script would take for a fault.
void withoutRuntimeDirNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    qtHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    // Before Qt starts any thread of its own.
    const ph::library::SignalCleanup signalCleanup;
#ifdef _WIN32
    // The messages are UTF-8, as the console is told.
    SetConsoleOutputCP(CP_UTF8);
#endif
    // Needs no display: without one, pages are laid out offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qtHandler = qInstallMessageHandler(withoutRuntimeDirNotice);
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return ph::library::runReportExport(arguments, out, err);
}
