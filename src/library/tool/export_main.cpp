// The headless export of the pH registry report; see report_export.h.
#include "library/report_export.h"
#include "library/signal_cleanup.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

#ifdef _WIN32
// windows.h first, in a block of its own: shellapi.h needs its definitions.
#include <windows.h>

#include <shellapi.h>
#endif

namespace {

QtMessageHandler qtHandler = nullptr;

// Run from cron there is no XDG_RUNTIME_DIR; Qt then uses a folder of its
// own and says so on every run, which a script would take for a fault.
void withoutRuntimeDirNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    qtHandler(type, context, message);
}

// The options as typed. On Windows argv holds them in the ANSI code page,
// which cannot spell every name: they are read from the wide command line.
QStringList commandLineOptions(int argc, char** argv) {
    QStringList options;
#ifdef _WIN32
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    int count = 0;
    if (wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) options << QString::fromWCharArray(words[i]);
        LocalFree(words);
    }
#else
    for (int i = 1; i < argc; ++i) options << QString::fromLocal8Bit(argv[i]);
#endif
    return options;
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
    return ph::library::runReportExport(commandLineOptions(argc, argv), out, err);
}
