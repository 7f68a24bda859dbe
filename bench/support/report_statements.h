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

// The statements of one report run, each once per chamber or opening, in the
// order the report window and its band handlers issue them: the filter
// lists, the main data set, then per chamber the lots, per opening the
// readings and the totals, per chamber footer the pH legend, after the
// legend rows of the whole selection at the first one (a batch per scratch
// key), and at the end the reason legend.
void runReportStatements(PhRegistryData& data, const ReportSelection& selection, Tallies& tallies);

}  // namespace ph::bench
