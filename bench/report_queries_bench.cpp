// The statements of one run of the pH registry report on a heavy slaughter
// day of the embedded database, in the order the report runs them: the
// filter lists, the main data set, then per chamber the lots, per opening the
// readings and the totals, per chamber footer the pH legend, after the legend
// rows of the whole selection at the first one, and at the end the reason
// legend. Prints the statements run, the rows read and the time per
// statement kind.
//   report_queries_bench [--chambers N] [--readings N] [--seed N]
#include "platform/core/format_settings.h"
#include "support/heavy_day.h"
#include "support/report_statements.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ph::FormatSettings::process() = ph::FormatSettings::brazilian();

    QCommandLineParser parser;
    ph::bench::HeavyDay::addOptions(parser);
    parser.process(app);
    try {
        ph::bench::HeavyDay day(parser);
        ph::PhRegistryData data(day.connection());
        ph::bench::Tallies tallies;
        QElapsedTimer timer;
        timer.start();
        ph::bench::runReportStatements(data, day.selection(), tallies);
        const double wall = timer.nsecsElapsed() / 1e6;
        tallies.print();
        std::printf("\nUma execução do relatório: %.1f ms\n", wall);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Erro: %s\n", e.what());
        return 1;
    }
    return 0;
}
