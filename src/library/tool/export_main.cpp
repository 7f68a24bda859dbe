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
    // Shows nothing, so it needs no display whatever the environment names:
    // pages are laid out offscreen. Qt is handed no option of the command
    // line either (-platform, -display): the export reads them all.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qtHandler = qInstallMessageHandler(withoutRuntimeDirNotice);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return ph::library::runReportExport(arguments, out, err);
}
