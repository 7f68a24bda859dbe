/*
 * Converts millimetres to device units with one factor fixed at construction and draws at once on
 * the painter it was given, which must outlive this object. Nothing is queued, so the order of the
 * calls decides what covers what. Pens, brushes and fonts stay set on the painter after a call.
 */
#include "support/direct_painter.h"

#include <QPainter>
#include <QPen>

namespace ph::bench {

DirectPainter::DirectPainter(QPainter& painter, double dotsPerInch) : painter_(painter), scale_(dotsPerInch / 25.4) {}

QFont DirectPainter::font(const QString& family, double pointSize, bool bold, bool italic) {
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void DirectPainter::box(const QRectF& mm, const QColor& fill, const QColor& outline) {
    box(mm, fill, outline, kThinLineMm);
}

// Sets both pen and brush even when one is absent, so that nothing from an earlier call shows. At
// 1200 dots per inch an outline of 0.75 points becomes 12.5 units.
void DirectPainter::box(const QRectF& mm, const QColor& fill, const QColor& outline, double outlineMm) {
    painter_.setPen(outline.isValid() ? QPen(outline, outlineMm * scale_) : QPen(Qt::NoPen));
    painter_.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    painter_.drawRect(rect(mm));
}

void DirectPainter::line(const QPointF& fromMm, const QPointF& toMm, const QColor& color, double widthMm) {
    painter_.setPen(QPen(color, widthMm * scale_, Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(point(fromMm.x(), fromMm.y()), point(toMm.x(), toMm.y()));
}

void DirectPainter::text(const QRectF& mm, const QFont& font, Qt::Alignment alignment, const QColor& color,
                         const QString& text) {
    painter_.setFont(font);
    painter_.setPen(QPen(color));
    // No wrapping flag is passed, so a text wider than its frame is cut instead of continued on a
    // second line.
    painter_.drawText(rect(mm), int(alignment | Qt::AlignTop), text);
}

void DirectPainter::image(const QRectF& mm, const QImage& image) { painter_.drawImage(rect(mm), image); }

}  // namespace ph::bench
