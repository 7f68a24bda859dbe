#pragma once

#include "reports/ph_registry/ph_registry_data.h"

#include <QElapsedTimer>
#include <map>
#include <string>

namespace ph::bench {

// Statements, rows read and time per kind of statement, printed in the order
// the kinds first ran.
class Tallies {
public:
    // Runs one statement, which returns the rows it read, and counts it.
    template <typename Run>
    void run(const char* kind, Run statement) {
        QElapsedTimer timer;
        timer.start();
        const qint64 rows = statement();
        add(kind, rows, timer.nsecsElapsed());
    }

    void print() const;

private:
    struct Tally {
        int statements = 0;
        qint64 rows = 0;
        qint64 nanoseconds = 0;
    };

    void add(const char* kind, qint64 rows, qint64 nanoseconds);

    std::map<std::string, Tally> tallies_;
    std::map<std::string, int> order_;
};

// When the chamber footers get their legend rows (scratch keys 5 and 6, from
// the anomalies of the whole selection): rebuilt at every footer, or built
// once in the run, as the selection cannot change within it.
enum class LegendRows { AtEveryFooter, OncePerRun };

// The statements of one report run in the order the report window and its
// band handlers issue them: the filter lists, the main data set, then per
// chamber the lots, per opening the readings and the totals, per chamber
// footer the legend rows and the pH legend, and at the end the reason legend.
void runReportStatements(PhRegistryData& data, const ReportSelection& selection, LegendRows legendRows,
                         Tallies& tallies);

}  // namespace ph::bench
