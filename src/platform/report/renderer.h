#pragma once

#include "platform/report/page_model.h"

#include <QCache>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <vector>

class QPainter;
class QPaintDevice;

namespace ph::report {

// Paints the pages of one laid-out report on one device, with the paper's
// top left corner at the painter's origin, at the device's resolution: the
// same page on a screen image, a printer or a PDF file. Report texts repeat
// a lot (headings, situations, values), and shaping a text costs more than
// drawing it: each text is shaped once per font and its glyphs are kept for
// the pages that follow, the least recently drawn dropped beyond a bound.
class PagePainter {
public:
    PagePainter(const Document& document, const QPaintDevice& device);

    // Paints one page with `painter`, which paints on the device given above.
    void paint(QPainter& painter, int pageIndex);

private:
    struct ShapedText {
        int font;
        QString text;
        bool operator==(const ShapedText&) const = default;
    };
    friend size_t qHash(const ShapedText& key, size_t seed) noexcept { return qHashMulti(seed, key.font, key.text); }

    // The glyphs of `text` from its baseline's start, or null for a text
    // the painter has to shape itself (one with line or tab controls).
    const QList<QGlyphRun>* glyphs(int font, const QString& text);

    const Document& document_;
    const QPaintDevice& device_;
    std::vector<QFont> fonts_;
    QCache<ShapedText, QList<QGlyphRun>> shaped_;  // cost: glyphs
};

// Paints one page with a painter of its own: what repeats within the page is
// shaped once.
void paintPage(QPainter& painter, const Document& document, int pageIndex);

}  // namespace ph::report
