#pragma once

#include "platform/report/band_content.h"

#include <optional>

namespace ph::report {

// Where printed bands go: a strip of the current page (the page body, or a
// column of a sub-report) that can move on to the next column or page.
class Frame {
public:
    virtual ~Frame() = default;

    virtual Page& page() = 0;
    virtual double left() const = 0;
    virtual double top() const = 0;  // where content starts in this column or page
    // Where content would start after advance(): on a new page, below what
    // the page repeats at its top (page header, group headers, column headers).
    virtual double nextTop() const = 0;
    virtual double bottom() const = 0;
    // Moves on to the next column or page and returns its top.
    virtual double advance() = 0;
    // Whether content placed here is only tried: a sub-report keeps its
    // rows for the placement that counts.
    virtual bool trial() const = 0;
};

// Places a printed band at `y`, or at the top of the next column or page when
// it does not fit there (the whole band when it keeps a sub-report together
// and would fit whole at the next top, else its fixed height); its
// sub-reports break over further columns and pages as they need. Returns
// where the band ends on the page it ends on.
double placeBand(Frame& frame, double y, const BandContent& band);

// Whether placeBand(frame, y, band) would first move on to the next column or page.
bool movesOn(const Frame& frame, double y, const BandContent& band);

// Where the band would end, placed at `y` without moving on; nothing when it
// would not end in the column or page it starts in.
std::optional<double> endInPlace(const Frame& frame, double y, const BandContent& band);

}  // namespace ph::report
