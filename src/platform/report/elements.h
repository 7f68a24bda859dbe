#pragma once

#include "platform/report/element.h"
#include "platform/report/page_model.h"

#include <QImage>

namespace ph::report {

class Pipeline;

// What every text element shares: font, colour, alignment and what happens
// to a text wider than its frame. A frame grows away from the edge its
// alignment keeps (a right-aligned one to the left, a centred one both ways,
// a left-aligned one to the right): without limit when auto-sized, else up
// to maxWidth. A text that still does not fit is clipped at the frame, or,
// fitted, set smaller down to kSmallestFittedPoints and, if that is not
// enough, cut short with "…" so that the cut shows; a fitted identifier
// (a code, a lot, a number someone looks up) is never cut: at the smallest
// size it wraps onto further lines and its band grows to hold them.
class TextElement : public Element {
public:
    using Element::Element;

    FontSpec font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool autoSize = false;
    double maxWidth = 0;  // mm; 0 or less than the frame's width: the frame keeps its width
    bool shrinkToFit = false;
    bool identifier = false;  // with shrinkToFit: wraps where another text is cut
};

class Label : public TextElement {
public:
    Label(const QRectF& rect, QString text) : TextElement(rect), text(std::move(text)) {}

    QString text;

    void print(BandWriter& out) override;
};

// A field of the current row. Without a pipeline of its own it reads the
// pipeline of the report or sub-report it prints in.
class DBText : public TextElement {
public:
    DBText(const QRectF& rect, QString fieldName) : TextElement(rect), fieldName(std::move(fieldName)) {}

    Pipeline* pipeline = nullptr;
    QString fieldName;
    QString displayFormat;
    bool blankWhenZero = false;

    void print(BandWriter& out) override;
};

// The sum of a field over the rows of the report or sub-report it prints in;
// it starts again from zero each time that report or sub-report starts. The
// run of the report keeps the sum, not the element.
class DBCalc : public TextElement {
public:
    DBCalc(const QRectF& rect, QString fieldName) : TextElement(rect), fieldName(std::move(fieldName)) {}

    Pipeline* pipeline = nullptr;
    QString fieldName;
    QString displayFormat;
    bool blankWhenZero = false;

    // What the current row of `rows` (the element's own pipeline when it has
    // one) adds to the sum; a null value adds nothing.
    double addend(Pipeline& rows) const;

    void print(BandWriter& out) override;
};

enum class SystemVariableKind {
    Date,  // when the report was produced, in the display format (default: short date)
    PageNumber,
    PageCount,
    PageNofM,  // "Página n de m"
};

class SystemVariable : public TextElement {
public:
    SystemVariable(const QRectF& rect, SystemVariableKind kind) : TextElement(rect), kind(kind) {}

    SystemVariableKind kind;
    QString displayFormat;

    void print(BandWriter& out) override;
};

// A rectangle; an invalid colour leaves out the fill or the outline. With
// stretchWithBand its height follows the band as the band grows.
class Shape : public Element {
public:
    using Element::Element;

    QColor fill = Qt::white;
    QColor outline = Qt::black;
    double outlineWidth = 0.75;  // points
    bool stretchWithBand = false;

    void print(BandWriter& out) override;
};

// A line along one edge of its frame. With stretchWithBand a vertical line
// grows with the band and a line along the bottom moves with it.
class Line : public Element {
public:
    enum class Edge { Top, Bottom, Left, Right };

    using Element::Element;

    Edge edge = Edge::Top;
    QColor color = Qt::black;
    double weight = 0.75;  // points
    bool stretchWithBand = false;

    void print(BandWriter& out) override;
};

// A picture at its own size, or stretched to its frame (keeping its
// proportions when asked), optionally centred; the frame clips it.
class Image : public Element {
public:
    using Element::Element;

    QImage picture;
    bool stretch = false;
    bool maintainAspectRatio = false;
    bool center = false;

    void print(BandWriter& out) override;

private:
    QRectF target() const;
};

}  // namespace ph::report
