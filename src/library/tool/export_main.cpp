// The headless export of the pH registry report; see report_export.h.
#include "library/report_export.h"
#include "library/signal_cleanup.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    // Before Qt starts any thread of its own.
    const ph::library::SignalCleanup signalCleanup;
    // Needs no display: without one, pages are laid out offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return ph::library::runReportExport(arguments, out, err);
}
