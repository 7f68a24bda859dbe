#pragma once

#include "platform/report/page_model.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

namespace ph::report {

// Texts are measured at one fixed resolution, so a page lays out the same
// whatever it is later painted on; the renderer paints in the same units.
constexpr double kReferenceDpi = 1200;

// The font for `font` on a painter whose device has `deviceDpi` but which is
// scaled to reference units: the glyphs come out at the reference size.
QFont makeFont(const FontSpec& font, double deviceDpi = kReferenceDpi);

// The smallest size a fitted text is set in (the platform's engine goes down
// to about this before it gives up on a text).
constexpr double kSmallestFittedPoints = 5;

// A text as it fits a frame: the font it is set in and what of it shows.
struct FittedText {
    FontSpec font;
    QString text;
};

class TextMetrics {
public:
    static TextMetrics& instance();

    double width(const FontSpec& font, const QString& text);  // mm
    double ascent(const FontSpec& font);  // mm

    // The text in the largest size, from the font's own down to
    // kSmallestFittedPoints, at which it fits `width` mm; at the smallest
    // size, if it still does not fit, its longest start that fits with "…".
    FittedText fit(const FontSpec& font, const QString& text, double width);
    // The text broken into lines no wider than `width` mm: after a blank or
    // a comma where one falls in the line, else between two characters.
    QStringList wrap(const FontSpec& font, const QString& text, double width);
    double lineSpacing(const FontSpec& font);  // mm

    // Places the text of `item` in its box: alignment, baseline and whether
    // it has to be clipped. The box grows to hold the text (an auto-sized one
    // without limit, else up to the item's maxWidth): right-aligned to the
    // left, centred both ways, left-aligned to the right.
    void layOut(TextItem& item, const FontSpec& font);

private:
    // A font's metrics and the widths of the texts measured with it: report
    // texts repeat a lot, and shaping a text costs more than looking it up.
    struct Font {
        QFontMetricsF metrics;
        QHash<QString, double> widths;  // mm
    };

    TextMetrics();
    Font& font(const FontSpec& fontSpec);

    QImage referenceDevice_;
    QHash<FontSpec, int> index_;
    std::vector<Font> fonts_;
};

}  // namespace ph::report
