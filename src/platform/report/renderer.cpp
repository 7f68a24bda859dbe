/*
 * Turns the primitives of a laid-out page, measured in millimetres, into painter calls. Painting a
 * page resets the painter's pen and brush, scales it from reference units to the device, and
 * visits the page's primitives in order, so later ones cover earlier ones. Text goes through a
 * glyph cache that outlives the page, while the pen, brush and font last set are tracked for one
 * page only. Text without usable cached glyphs falls back to the painter's own text drawing.
 */
#include "platform/report/renderer.h"

#include "platform/report/text_metrics.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <memory>

namespace ph::report {

namespace {

// An inch is 25.4 mm, so a length of 25.4 mm becomes exactly kReferenceDpi units.
constexpr double kUnitsPerMillimetre = kReferenceDpi / 25.4;

// Glyphs kept by a painter: some thousands of texts, the pages of a long
// report repeat far fewer, and the memory stays small.
constexpr qsizetype kKeptGlyphs = 1 << 16;

QPointF units(const QPointF& mm) { return mm * kUnitsPerMillimetre; }
QRectF units(const QRectF& mm) { return {units(mm.topLeft()), units(mm.bottomRight())}; }

// Texts QTextLayout would break or tabulate, where QPainter::drawText draws
// one line: those are left to drawText.
bool breaksLines(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

// Paints one page in reference units: the painter is scaled to the device
// once, and fonts are sized so that glyphs come out at the size they were
// measured at.
class PrimitivePainter {
public:
    using Glyphs = std::function<const QList<QGlyphRun>*(int, const QString&)>;

    PrimitivePainter(QPainter& painter, const std::vector<QFont>& fonts, Glyphs glyphs)
        : painter_(painter), fonts_(fonts), glyphs_(std::move(glyphs)) {}

    void operator()(const TextItem& text) {
        if (text.text.isEmpty()) return;
        setPen(QPen(text.color));
        const QList<QGlyphRun>* runs = glyphs_(text.font, text.text);
        // Glyph runs carry their own font, so the painter's font is set only for the drawText
        // fallback. font_ starts at -1, which makes the first fallback set it.
        if (!runs && text.font != font_) {
            painter_.setFont(fonts_[size_t(text.font)]);
            font_ = text.font;
        }
        const QPointF origin = units(QPointF(text.textLeft, text.baseline));
        // Pen and font are set before save(), so restore() drops only the clip and pen_ and font_
        // still match the painter.
        if (text.clipped) {
            painter_.save();
            painter_.setClipRect(units(text.box), Qt::IntersectClip);
        }
        if (runs)
            for (const QGlyphRun& run : *runs) painter_.drawGlyphRun(origin, run);
        else painter_.drawText(origin, text.text);
        if (text.clipped) painter_.restore();
    }

    void operator()(const BoxItem& box) {
        setPen(box.outline.isValid() ? QPen(box.outline, box.outlineWidth * kUnitsPerMillimetre) : QPen(Qt::NoPen));
        setBrush(box.fill.isValid() ? QBrush(box.fill) : QBrush(Qt::NoBrush));
        painter_.drawRect(units(box.box));
    }

    void operator()(const LineItem& line) {
        setPen(QPen(line.color, line.width * kUnitsPerMillimetre, Qt::SolidLine, Qt::FlatCap));
        painter_.drawLine(units(line.line.p1()), units(line.line.p2()));
    }

    void operator()(const ImageItem& image) {
        // An image wholly inside its box needs no clip, which spares the save and restore.
        if (image.box.contains(image.target)) {
            painter_.drawImage(units(image.target), image.image);
            return;
        }
        painter_.save();
        painter_.setClipRect(units(image.box), Qt::IntersectClip);
        painter_.drawImage(units(image.target), image.image);
        painter_.restore();
    }

private:
    void setPen(const QPen& pen) {
        // Skipping equal pens is right only while pen_ mirrors the painter; paint() sets NoPen
        // first to match its initial value.
        if (pen != pen_) painter_.setPen(pen_ = pen);
    }
    void setBrush(const QBrush& brush) {
        if (brush != brush_) painter_.setBrush(brush_ = brush);
    }

    QPainter& painter_;
    const std::vector<QFont>& fonts_;
    Glyphs glyphs_;
    int font_ = -1;
    QPen pen_ = QPen(Qt::NoPen);
    QBrush brush_ = QBrush(Qt::NoBrush);
};

}  // namespace

PagePainter::PagePainter(const Document& document, const QPaintDevice& device)
    : document_(document), device_(device), shaped_(kKeptGlyphs) {
    // Kept in the document's order, because a text's font number indexes this list.
    for (const FontSpec& font : document.fonts()) fonts_.push_back(makeFont(font, device.logicalDpiY()));
}

// The cache owns the result, and a later insertion may delete it: draw it before asking for
// another text.
const QList<QGlyphRun>* PagePainter::glyphs(int font, const QString& text) {
    const ShapedText key{font, text};
    if (const QList<QGlyphRun>* known = shaped_.object(key)) return known;
    if (breaksLines(text)) return nullptr;
    // Shaped as QPainter::drawText shapes it: the font resolved for the
    // device, one line from the baseline's start.
    QTextLayout layout(text, fonts_[size_t(font)], &device_);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // Lifts the line by its ascent so that the baseline lies at y = 0: with an ascent of 30 the
    // line's top is at -30.
    line.setPosition(QPointF(0, -line.ascent()));
    auto runs = std::make_unique<QList<QGlyphRun>>(layout.glyphRuns());
    // Starts at 1 so that a text without glyphs still counts towards the bound.
    qsizetype count = 1;
    for (const QGlyphRun& run : *runs) count += run.glyphIndexes().size();
    const QList<QGlyphRun>* kept = runs.get();
    // QCache deletes an object costing more than its limit, so the cost is capped: 70000 glyphs
    // count as 65536 and stay, pushing out the other entries.
    return shaped_.insert(key, runs.release(), std::min(count, kKeptGlyphs)) ? kept : nullptr;
}

void PagePainter::paint(QPainter& painter, int pageIndex) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    // A device at twice the reference resolution gets a factor of 2; each axis has its own.
    painter.scale(device_.logicalDpiX() / kReferenceDpi, device_.logicalDpiY() / kReferenceDpi);
    PrimitivePainter paint(painter, fonts_, [this](int font, const QString& text) { return glyphs(font, text); });
    for (const Primitive& item : document_.page(pageIndex)) std::visit(paint, item);
    painter.restore();
}

void paintPage(QPainter& painter, const Document& document, int pageIndex) {
    PagePainter(document, *painter.device()).paint(painter, pageIndex);
}

}  // namespace ph::report
