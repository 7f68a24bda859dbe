#pragma once

#include "platform/report/text_metrics.h"
#include "platform/report/viewer.h"

#include <QImage>
#include <QWidget>

namespace ph::test {

enum class FoundMark { None, Match, Current };

// How the find bar marks the start of a text of the page in view, its first
// `length` characters (all by default): by the colour most of the paper
// between the letters shows, on the screen's own pixels.
inline FoundMark foundMarkOf(const report::Viewer& viewer, const report::TextItem& text, qsizetype length = -1) {
    const report::Document& pages = *viewer.pages();
    const report::FontSpec& font = pages.fonts()[size_t(text.font)];
    const double ascent = report::TextMetrics::instance().ascent(font);
    const double width = report::TextMetrics::instance().width(font, text.text.left(length));
    const QRect page = viewer.pageRect();
    const double scale = page.width() / pages.setup().paperSize().width();
    const QImage shot = viewer.pageArea()->grab().toImage();
    const auto pixel = [&](double x, double y) {
        return ((QPointF(page.topLeft()) + QPointF(x, y) * scale) * shot.devicePixelRatio()).toPoint();
    };
    const QPoint from = pixel(text.textLeft, text.baseline - ascent * 0.8);
    const QPoint to = pixel(text.textLeft + width, text.baseline - 0.2);
    int paper = 0, match = 0, current = 0;
    for (int y = from.y(); y <= to.y(); ++y) {
        for (int x = from.x(); x <= to.x(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.lightness() < 100) continue;  // the letters
            ++paper;
            if (c.red() > 220 && c.green() > 210 && c.blue() < 120) ++match;
            else if (c.red() > 220 && c.green() > 100 && c.green() < 190 && c.blue() < 60) ++current;
        }
    }
    if (match > paper * 0.8) return FoundMark::Match;
    if (current > paper * 0.8) return FoundMark::Current;
    return FoundMark::None;
}

}  // namespace ph::test
