#pragma once

#include <QRectF>

namespace ph::report {

class BandWriter;

// Something a band prints: positioned in millimetres from the top left
// corner of its band (or, in a sub-report with columns, of its column).
class Element {
public:
    explicit Element(const QRectF& rect) : rect(rect) {}
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    QRectF rect;
    bool visible = true;
    // Free for the report's owner, as the platform's components have one.
    int tag = 0;

    // Adds what the element shows to the band being laid out.
    virtual void print(BandWriter& out) = 0;
};

}  // namespace ph::report
