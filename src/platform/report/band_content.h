#pragma once

#include "platform/report/page_model.h"
#include "platform/report/report.h"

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

// A sub-report as it printed, before it is placed.
struct FlowContent {
    QRectF rect;  // in its band
    Columns columns;
    bool keepTogether = false;
    std::optional<BandContent> title;
    std::optional<BandContent> columnHeader;
    std::vector<BandContent> details;
    std::optional<BandContent> columnFooter;
    std::optional<BandContent> summary;
};

}  // namespace ph::report
