#include "platform/report/renderer.h"

#include "platform/report/text_metrics.h"

#include <QPaintDevice>
#include <QPainter>

namespace ph::report {

namespace {

constexpr double kUnitsPerMillimetre = kReferenceDpi / 25.4;

QPointF units(const QPointF& mm) { return mm * kUnitsPerMillimetre; }
QRectF units(const QRectF& mm) { return {units(mm.topLeft()), units(mm.bottomRight())}; }

// Paints in reference units: the painter is scaled to the device once, and
// fonts are sized so that glyphs come out at the size they were measured at.
class PagePainter {
public:
    PagePainter(QPainter& painter, const Document& document) : painter_(painter) {
        const QPaintDevice* device = painter.device();
        painter_.scale(device->logicalDpiX() / kReferenceDpi, device->logicalDpiY() / kReferenceDpi);
        for (const FontSpec& font : document.fonts()) fonts_.push_back(makeFont(font, device->logicalDpiY()));
    }

    void operator()(const TextItem& text) {
        if (text.text.isEmpty()) return;
        if (text.font != font_) {
            painter_.setFont(fonts_[size_t(text.font)]);
            font_ = text.font;
        }
        setPen(QPen(text.color));
        const QPointF origin = units(QPointF(text.textLeft, text.baseline));
        if (!text.clipped) {
            painter_.drawText(origin, text.text);
            return;
        }
        painter_.save();
        painter_.setClipRect(units(text.box), Qt::IntersectClip);
        painter_.drawText(origin, text.text);
        painter_.restore();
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
        if (pen != pen_) painter_.setPen(pen_ = pen);
    }
    void setBrush(const QBrush& brush) {
        if (brush != brush_) painter_.setBrush(brush_ = brush);
    }

    QPainter& painter_;
    std::vector<QFont> fonts_;
    int font_ = -1;
    QPen pen_ = QPen(Qt::NoPen);
    QBrush brush_ = QBrush(Qt::NoBrush);
};

}  // namespace

void paintPage(QPainter& painter, const Document& document, int pageIndex) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    PagePainter paint(painter, document);
    for (const Primitive& item : document.page(pageIndex).items) std::visit(paint, item);
    painter.restore();
}

}  // namespace ph::report
