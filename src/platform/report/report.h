#pragma once

#include "platform/core/event.h"
#include "platform/report/band.h"
#include "platform/report/page_model.h"

#include <memory>
#include <vector>

namespace ph::report {

class Pipeline;

enum class ColumnOrder { DownThenAcross, AcrossThenDown };

// Columns of a sub-report, measured from the sub-report's left edge.
struct Columns {
    int count = 1;
    double width = 0;  // mm
    double spacing = 0;  // mm from one column's right edge to the next one's left
    double firstLeft = 0;  // mm from the sub-report's left edge to the first column
    ColumnOrder order = ColumnOrder::DownThenAcross;

    double left(int column) const { return firstLeft + column * (width + spacing); }
};

// The report a sub-report prints: each time the sub-report prints, its
// pipeline runs from the first row to the last; an open pipeline without rows
// prints every band but the detail, a closed one (or none) prints nothing.
// The rows print as they are placed, so only the sub-report's own handlers
// may move or refill its pipeline until its summary has printed.
// The title prints once at the start and the summary once at the end, across
// the sub-report's width; the column header prints at the top of each column,
// the column footer at the foot of each full column and after the last row.
// Column headers and footers hold no sub-reports.
class ChildReport {
public:
    Pipeline* pipeline = nullptr;
    Columns columns;
    Band title;
    Band columnHeader;
    Band detail;
    Band columnFooter;
    Band summary;
};

// A report printed inline in a band; the band grows to hold it. With
// keepTogether the band moves to the next page (or column) when the
// sub-report would not end on the page it starts on, unless it would not fit
// on a fresh one either.
class SubReport : public Element {
public:
    using Element::Element;

    ChildReport report;
    bool keepTogether = false;

    void print(BandWriter& out) override;
};

// A group on a field of the report's pipeline: its header prints before the
// first row of each value, its footer after the last one. The header of the
// innermost group never ends a page alone: when the first detail of its value
// would move on to the next page, the header moves with it.
class Group {
public:
    explicit Group(QString fieldName) : fieldName(std::move(fieldName)) {}

    QString fieldName;
    bool newPage = false;  // each value after the first starts a new page
    bool reprintHeader = false;  // the header prints again on each further page of the value
    Band header;
    Band footer;
};

// A banded report on a main pipeline: page header and footer on every page,
// groups, one detail band per row and a summary after the last row.
class Report {
public:
    PageSetup page;
    Pipeline* pipeline = nullptr;
    int detailLimitPerPage = 0;  // 0: as many as fit
    bool previewThumbnails = false;  // the preview shows small pictures of the pages beside the page
    Band pageHeader;
    Band detail;
    Band summary;
    Band pageFooter;
    Event<void()> BeforePrint;
    // Once a run has ended, laid out, cancelled or failed: what the handlers
    // opened for it can be let go.
    Event<void()> AfterPrint;

    // Groups nest in the order they are added, the first outermost.
    Group& addGroup(const QString& fieldName) { return *groups_.emplace_back(std::make_unique<Group>(fieldName)); }
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }

private:
    std::vector<std::unique_ptr<Group>> groups_;
};

}  // namespace ph::report
