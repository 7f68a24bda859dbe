#pragma once

#include "platform/report/page_model.h"
#include "platform/report/report.h"

#include <memory>
#include <optional>
#include <vector>

namespace ph::report {

struct FlowContent;

// A band as it printed, before it is placed on a page: primitives relative to
// the band's top left corner, and the sub-reports it holds.
struct BandContent {
    double height = 0;
    std::vector<Primitive> items;
    std::vector<size_t> stretching;  // items whose height follows the band
    std::vector<FlowContent> flows;  // top to bottom
    bool keepTogether = false;  // some sub-report wants to stay on one page
    double repeatedTop = 0;  // see Band::repeatedTop
};

// What a sub-report prints after its column header, printed when the placer
// first asks for it, so that a long sub-report holds about a page of rows at
// a time rather than all of them.
class FlowRows {
public:
    virtual ~FlowRows() = default;

    // The index-th detail that printed (hidden ones do not count); null past
    // the last. A detail stays until it is released.
    virtual const BandContent* detail(size_t index) = 0;
    // The details before `index` are placed for good: they go.
    virtual void release(size_t index) = 0;
    // Printed before the first detail, or after the last when it needs them all.
    virtual const std::optional<BandContent>& columnFooter() const = 0;
    // Printed after the last detail.
    virtual const std::optional<BandContent>& summary() = 0;
    // Prints whatever is left: every detail and the summary.
    virtual void printAll() = 0;
};

// A sub-report as it printed, before it is placed.
struct FlowContent {
    QRectF rect;  // in its band
    Columns columns;
    bool keepTogether = false;
    std::optional<BandContent> title;
    std::optional<BandContent> columnHeader;
    std::unique_ptr<FlowRows> rows;
};

}  // namespace ph::report
