#pragma once

#include <QStringList>

#include <functional>
#include <vector>

namespace ph {

class PhRegistryRun;

namespace report {
class DBText;
}

// A value of a reading as the report prints it. A number keeps the
// separators of the process format settings the report prints with.
struct PrintedValue {
    QString text;
    bool number = false;
};

// The readings of a report, one row per half carcass, with their headings:
// chamber, opening, lot, sequence, band, qualification, SISBOV, pH,
// "Conforme Para", reason and conformity (the red cell).
struct PrintedReadings {
    QStringList headings;
    std::vector<std::vector<PrintedValue>> rows;
};

// While it lives, records the readings each lay-out of the run's report
// prints, in print order, each value through the report field that prints
// it, the conformity as the reading row colours it: what a run wrote beside
// its pages comes from the same rows, not from a second reading.
class PrintedReadingsRecorder {
public:
    explicit PrintedReadingsRecorder(PhRegistryRun& run);
    ~PrintedReadingsRecorder();
    PrintedReadingsRecorder(const PrintedReadingsRecorder&) = delete;
    PrintedReadingsRecorder& operator=(const PrintedReadingsRecorder&) = delete;

    // The readings of the last run laid out.
    const PrintedReadings& readings() const { return printed_; }

private:
    void record();

    PhRegistryRun& run_;
    std::function<void()> reportStarts_;  // the handlers the recorder wraps
    std::function<void()> readingPrints_;
    std::vector<const report::DBText*> openingFields_;
    std::vector<const report::DBText*> readingFields_;
    PrintedReadings printed_;
};

}  // namespace ph
