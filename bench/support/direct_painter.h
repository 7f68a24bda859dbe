#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace ph::bench {

// Paints boxes, texts, lines and pictures given in millimetres straight onto
// a painter on a PDF writer, in its device units: what a program that knows
// where everything goes would do, without a report engine.
class DirectPainter {
public:
    DirectPainter(QPainter& painter, double dotsPerInch);

    // An outline of 0.75 points, or none when `outline` is invalid.
    void box(const QRectF& mm, const QColor& fill, const QColor& outline);
    void box(const QRectF& mm, const QColor& fill, const QColor& outline, double outlineMm);
    void line(const QPointF& fromMm, const QPointF& toMm, const QColor& color, double widthMm);
    // Clipped to its frame.
    void text(const QRectF& mm, const QFont& font, Qt::Alignment alignment, const QColor& color, const QString& text);
    void image(const QRectF& mm, const QImage& image);

    // A font at `pointSize` points as the PDF takes it, without hinting.
    static QFont font(const QString& family, double pointSize, bool bold = false, bool italic = false);

private:
    QPointF point(double x, double y) const { return QPointF(x * scale_, y * scale_); }
    QRectF rect(const QRectF& mm) const { return QRectF(point(mm.left(), mm.top()), point(mm.right(), mm.bottom())); }

    QPainter& painter_;
    double scale_;  // device units per millimetre
};

// A thin pen: 0.75 points in millimetres.
inline constexpr double kThinLineMm = 0.75 / 72 * 25.4;

}  // namespace ph::bench
