#include "platform/report/placement.h"

#include "platform/report/shared_values.h"

#include <algorithm>
#include <limits>

namespace ph::report {

namespace {

// Positions closer than this are the same: millimetres summed as doubles.
constexpr double kEpsilon = 1e-6;

void putItem(Page& page, Primitive item, double dx, double dy) {
    translate(item, dx, dy);
    page.append(item);
}

void putItems(Page& page, const std::vector<Primitive>& items, double dx, double dy) {
    for (const Primitive& item : items) putItem(page, item, dx, dy);
}

double topOf(const Primitive& item) {
    if (const auto* line = std::get_if<LineItem>(&item)) return std::min(line->line.y1(), line->line.y2());
    return std::get<BoxItem>(item).box.top();
}

double bottomOf(const Primitive& item) {
    if (const auto* line = std::get_if<LineItem>(&item)) return std::max(line->line.y1(), line->line.y2());
    return std::visit(
        [](const auto& shape) {
            if constexpr (std::is_same_v<std::decay_t<decltype(shape)>, LineItem>) return 0.0;
            else return shape.box.bottom();
        },
        item);
}

// Makes a box or a rule that follows its band reach the band's bottom: a box
// or a vertical rule grows, a rule along the bottom moves.
void stretchTo(Page& page, size_t index, double bottom) {
    Primitive item = page.at(index);
    if (auto* box = std::get_if<BoxItem>(&item)) {
        box->box.setBottom(bottom);
    } else {
        QLineF& line = std::get<LineItem>(item).line;
        if (line.x1() == line.x2()) line.setP2(QPointF(line.x2(), bottom));
        else line.translate(0, bottom - line.y1());
    }
    page.replace(index, item);
}

double placeUnmoved(Frame& frame, double y, const BandContent& band);

// A column or page of a frame's geometry, with content from `top`, that only
// records whether the content placed in it would have to move on.
class ProbeFrame : public Frame {
public:
    struct Overflow {};

    ProbeFrame(const Frame& real, double top) : left_(real.left()), top_(top), bottom_(real.bottom()) {}

    Page& page() override { return scratch_; }
    double left() const override { return left_; }
    double top() const override { return top_; }
    double nextTop() const override { return top_; }
    double bottom() const override { return bottom_; }
    double advance() override { throw Overflow(); }
    bool trial() const override { return true; }

private:
    // With values of its own: what a probe places never reaches the document.
    Page scratch_{std::make_shared<SharedValues>()};
    double left_;
    double top_;
    double bottom_;
};

// Where the band, placed at `y` in a column or page of the frame whose
// content starts at `top`, would end; nothing when it would not end in the
// column or page it starts in.
std::optional<double> endFrom(const Frame& frame, double top, double y, const BandContent& band) {
    if (y + band.height > frame.bottom() + kEpsilon) return std::nullopt;
    ProbeFrame probe(frame, top);
    try {
        return placeUnmoved(probe, y, band);
    } catch (const ProbeFrame::Overflow&) {
        return std::nullopt;
    }
}

bool fits(const Frame& frame, double top, double y, const BandContent& band) {
    return endFrom(frame, top, y, band).has_value();
}

// The whole width of a sub-report, for its title and summary.
class SpanFrame : public Frame {
public:
    SpanFrame(Frame& parent, double offset) : parent_(parent), offset_(offset) {}

    Page& page() override { return parent_.page(); }
    double left() const override { return parent_.left() + offset_; }
    double top() const override { return parent_.top(); }
    double nextTop() const override { return parent_.nextTop(); }
    double bottom() const override { return parent_.bottom(); }
    double advance() override { return parent_.advance(); }
    bool trial() const override { return parent_.trial(); }

private:
    Frame& parent_;
    double offset_;
};

// Places a sub-report: the title, then the rows in columns (down each column
// and then across, or across each line of columns and then down), then the
// summary below the lowest column. The placer is the frame of the rows.
class FlowPlacer : public Frame {
public:
    FlowPlacer(Frame& parent, const FlowContent& flow)
        : parent_(parent),
          flow_(flow),
          rows_(*flow.rows),
          span_(parent, flow.rect.left()),
          across_(flow.columns.order == ColumnOrder::AcrossThenDown),
          columnCount_(std::max(1, flow.columns.count)),
          footerHeight_(rows_.columnFooter() ? rows_.columnFooter()->height : 0) {}

    double place(double start) {
        y_ = start;
        if (flow_.title) y_ = placeBand(span_, y_, *flow_.title);
        startArea(y_);
        for (size_t index = 0; const BandContent* detail = rows_.detail(index); ++index) {
            if (across_ && column_ == columnCount_) {
                column_ = 0;
                y_ = lineBottom_;
            }
            const double end = placeBand(*this, y_, *detail);
            if (across_) {
                lineBottom_ = std::max(lineBottom_, end);
                ++column_;
            } else {
                y_ = end;
            }
            lowest_ = std::max(lowest_, end);
            if (!trial()) rows_.release(index + 1);
        }
        if (across_) y_ = lineBottom_;
        printColumnFooters(y_);
        const std::optional<BandContent>& summary = rows_.summary();
        return summary ? placeBand(span_, lowest_, *summary) : lowest_;
    }

    Page& page() override { return parent_.page(); }
    double left() const override { return parent_.left() + flow_.rect.left() + flow_.columns.left(column_); }
    double top() const override { return contentTop_; }
    double nextTop() const override {
        if (!across_ && column_ + 1 < columnCount_) return contentTop_;
        return parent_.nextTop() + (flow_.columnHeader ? flow_.columnHeader->height : 0);
    }
    double bottom() const override { return parent_.bottom() - footerHeight_; }
    bool trial() const override { return parent_.trial(); }

    double advance() override {
        printColumnFooters(bottom());
        if (!across_ && column_ + 1 < columnCount_) {
            ++column_;
            printColumnHeaders(areaTop_);
            y_ = contentTop_;
        } else {
            startArea(parent_.advance());
        }
        return contentTop_;
    }

private:
    // The columns begin at `y` on a page: headers on top, all columns empty.
    void startArea(double y) {
        column_ = 0;
        areaTop_ = y;
        printColumnHeaders(y);
        y_ = lineBottom_ = lowest_ = contentTop_;
    }

    // Down the columns, one column is open at a time; across, all of them are.
    template <typename Print>
    void forEachOpenColumn(Print print) {
        if (!across_) {
            print();
            return;
        }
        const int current = column_;
        for (column_ = 0; column_ < columnCount_; ++column_) print();
        column_ = current;
    }

    void printColumnHeaders(double y) {
        contentTop_ = y;
        if (!flow_.columnHeader) return;
        forEachOpenColumn([&] { putItems(page(), flow_.columnHeader->items, left(), y); });
        contentTop_ = y + flow_.columnHeader->height;
    }

    void printColumnFooters(double y) {
        const std::optional<BandContent>& footer = rows_.columnFooter();
        if (!footer) return;
        forEachOpenColumn([&] { putItems(page(), footer->items, left(), y); });
        lowest_ = std::max(lowest_, y + footer->height);
    }

    Frame& parent_;
    const FlowContent& flow_;
    FlowRows& rows_;
    SpanFrame span_;
    const bool across_;
    const int columnCount_;
    const double footerHeight_;
    int column_ = 0;
    double areaTop_ = 0;  // top of the columns on this page
    double contentTop_ = 0;  // below the column headers
    double y_ = 0;  // next row of the current column
    double lineBottom_ = 0;  // across: bottom of the current line of columns
    double lowest_ = 0;  // lowest content of the columns on this page
};

// Places a band with sub-reports or stretching boxes: the band is the frame
// of its sub-reports, and keeps its stretching boxes and rules as long as the
// band on every page it reaches.
class BandPlacer : public Frame {
public:
    BandPlacer(Frame& outer, const BandContent& band) : outer_(outer), band_(band) {}

    double place(double y) {
        const double bandTop = y;
        putItems(page(), band_.items, left(), y);
        markStretching(page().size() - band_.items.size());
        double end = y;
        double designBottom = 0;
        for (const FlowContent& flow : band_.flows) {
            end = FlowPlacer(*this, flow).place(end + flow.rect.top() - designBottom);
            designBottom = flow.rect.bottom();
        }
        double bottom = end + std::max(0.0, band_.height - designBottom);
        if (!broken_) bottom = std::max(bottom, bandTop + band_.height);
        stretchSegment(bottom);
        return bottom;
    }

    Page& page() override { return outer_.page(); }
    double left() const override { return outer_.left(); }
    double top() const override { return outer_.top(); }
    double nextTop() const override { return outer_.nextTop(); }
    double bottom() const override { return outer_.bottom(); }
    bool trial() const override { return outer_.trial(); }

    double advance() override {
        stretchSegment(outer_.bottom());
        const double top = outer_.advance();
        broken_ = true;
        // On the new page the stretching boxes start again at the top.
        Page& continued = page();
        const size_t first = continued.size();
        for (size_t index : band_.stretching) {
            const Primitive& item = band_.items[index];
            putItem(continued, item, left(), top - topOf(item));
        }
        segment_.clear();
        segmentPage_ = &continued;
        for (size_t i = 0; i < band_.stretching.size(); ++i) segment_.push_back(first + i);
        return top + repeatTitle(continued, top);
    }

private:
    // Puts the band's title part again at `top`; returns the room it takes.
    double repeatTitle(Page& continued, double top) {
        if (band_.repeatedTop <= 0) return 0;
        const auto& stretching = band_.stretching;
        for (size_t index = 0; index < band_.items.size(); ++index) {
            const Primitive& item = band_.items[index];
            if (std::find(stretching.begin(), stretching.end(), index) != stretching.end()) continue;
            if (bottomOf(item) > band_.repeatedTop + kEpsilon) continue;
            putItem(continued, item, left(), top);
        }
        return band_.repeatedTop;
    }

    void markStretching(size_t firstItem) {
        segmentPage_ = &page();
        for (size_t index : band_.stretching) segment_.push_back(firstItem + index);
    }

    void stretchSegment(double bottom) {
        for (size_t index : segment_) stretchTo(*segmentPage_, index, bottom);
    }

    Frame& outer_;
    const BandContent& band_;
    bool broken_ = false;
    Page* segmentPage_ = nullptr;
    std::vector<size_t> segment_;  // this page's stretching items, by index
};

double placeUnmoved(Frame& frame, double y, const BandContent& band) {
    if (band.flows.empty() && band.stretching.empty()) {
        putItems(frame.page(), band.items, frame.left(), y);
        return y + band.height;
    }
    return BandPlacer(frame, band).place(y);
}

}  // namespace

bool movesOn(const Frame& frame, double y, const BandContent& band) {
    if (y <= frame.top() + kEpsilon) return false;
    const bool overflows = y + band.height > frame.bottom() + kEpsilon;
    return overflows || (band.keepTogether && !fits(frame, frame.top(), y, band) &&
                         fits(frame, frame.nextTop(), frame.nextTop(), band));
}

std::optional<double> endInPlace(const Frame& frame, double y, const BandContent& band) {
    return endFrom(frame, frame.top(), y, band);
}

double placeBand(Frame& frame, double y, const BandContent& band) {
    if (movesOn(frame, y, band)) y = frame.advance();
    return placeUnmoved(frame, y, band);
}

}  // namespace ph::report
