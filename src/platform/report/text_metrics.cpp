/*
 * Measures report texts in millimetres and fits, wraps and places them by those widths. Measuring
 * goes through font(), which builds a font's metrics on first use, and width() remembers each
 * result beside them. fit() and wrap() try sizes or prefixes against width(), while layOut()
 * settles an item's box before it places the text inside. All of it works in reference units,
 * converted to millimetres on the way out.
 */
#include "platform/report/text_metrics.h"

#include "platform/core/fonts.h"

#include <algorithm>
#include <cmath>

namespace ph::report {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kDotsPerMetre = kReferenceDpi / 0.0254;
// Text this much wider than its box still counts as fitting: rounding only.
constexpr double kFitTolerance = 0.01;
// Widths remembered per font before the memory starts over.
constexpr qsizetype kRememberedWidths = 50000;
// Fitted texts shrink in steps of this many points: few sizes, few fonts.
constexpr double kFitStep = 0.25;

// Moves the edges of `box` that its alignment does not keep, to make it `width` wide.
void grow(QRectF& box, double width, Qt::Alignment alignment) {
    // Setting the left edge keeps the right one. A box from 10 to 30 made 30 wide runs from 0 to
    // 30 right-aligned, 5 to 35 centred, and 10 to 40 otherwise.
    if (alignment & Qt::AlignRight) box.setLeft(box.right() - width);
    else if (alignment & Qt::AlignHCenter) box = QRectF(box.center().x() - width / 2, box.top(), width, box.height());
    else box.setWidth(width);
}

}  // namespace

QFont makeFont(const FontSpec& font, double deviceDpi) {
    QFont qfont = fontOfFamily(font.family);
    // A point covers fewer pixels on a coarser device, so the size is raised to match: 10 points
    // at 600 dpi become 20, as many pixels as 10 points at 1200.
    qfont.setPointSizeF(font.pointSize * kReferenceDpi / deviceDpi);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    // Unhinted glyphs scale linearly, so widths do not depend on the device.
    qfont.setHintingPreference(QFont::PreferNoHinting);
    return qfont;
}

TextMetrics& TextMetrics::instance() {
    static TextMetrics metrics;
    return metrics;
}

// One pixel is enough, since the image is never painted on and only lends its resolution to the
// metrics.
TextMetrics::TextMetrics() : referenceDevice_(1, 1, QImage::Format_RGB32) {
    substituteFonts();
    referenceDevice_.setDotsPerMeterX(qRound(kDotsPerMetre));
    referenceDevice_.setDotsPerMeterY(qRound(kDotsPerMetre));
}

// The reference points into a vector that grows with each new font, so it must not be held across
// a call that may add one. The index stores positions for the same reason.
TextMetrics::Font& TextMetrics::font(const FontSpec& fontSpec) {
    const auto it = index_.constFind(fontSpec);
    if (it != index_.constEnd()) return fonts_[size_t(*it)];
    fonts_.push_back(Font{QFontMetricsF(makeFont(fontSpec, referenceDevice_.logicalDpiY()), &referenceDevice_), {}});
    index_.insert(fontSpec, int(fonts_.size()) - 1);
    return fonts_.back();
}

double TextMetrics::width(const FontSpec& fontSpec, const QString& text) {
    Font& measured = font(fontSpec);
    const auto known = measured.widths.constFind(text);
    if (known != measured.widths.constEnd()) return *known;
    // The whole memory of this font is dropped at once; texts still in use are simply measured
    // again.
    if (measured.widths.size() >= kRememberedWidths) measured.widths.clear();
    const double width = measured.metrics.horizontalAdvance(text) * kMillimetresPerInch / kReferenceDpi;
    measured.widths.insert(text, width);
    return width;
}

double TextMetrics::ascent(const FontSpec& fontSpec) {
    return font(fontSpec).metrics.ascent() * kMillimetresPerInch / kReferenceDpi;
}

FittedText TextMetrics::fit(const FontSpec& fontSpec, const QString& text, double room) {
    const double natural = text.isEmpty() ? 0 : width(fontSpec, text);
    if (natural <= room + kFitTolerance) return {fontSpec, text};
    // A font already below the smallest fitted size keeps its own size as the limit, so fitting
    // never enlarges a text.
    const double smallest = std::min(fontSpec.pointSize, kSmallestFittedPoints);
    FontSpec smaller = fontSpec;
    // Unhinted widths grow in proportion to the size: the first guess is
    // right but for rounding.
    smaller.pointSize = std::floor(fontSpec.pointSize * room / natural / kFitStep) * kFitStep;
    // The font's own size has just failed, so the guess starts at least one step below it. The
    // inner max keeps the upper bound from falling under the lower, which std::clamp requires: at
    // 5.1 points both are 5.
    smaller.pointSize = std::clamp(smaller.pointSize, smallest, std::max(smallest, fontSpec.pointSize - kFitStep));
    while (width(smaller, text) > room + kFitTolerance && smaller.pointSize > smallest)
        smaller.pointSize = std::max(smallest, smaller.pointSize - kFitStep);
    if (width(smaller, text) <= room + kFitTolerance) return {smaller, text};
    // elidedText() measures in the metrics' units, not millimetres: 25.4 mm are 1200 units.
    const double roomInUnits = room * kReferenceDpi / kMillimetresPerInch;
    return {smaller, font(smaller).metrics.elidedText(text, Qt::ElideRight, roomInUnits)};
}

QStringList TextMetrics::wrap(const FontSpec& fontSpec, const QString& text, double room) {
    QStringList lines;
    QString rest = text.trimmed();
    while (!rest.isEmpty()) {
        // The longest start that fits, of one character at least.
        qsizetype length = 1;
        while (length < rest.size() && width(fontSpec, rest.left(length + 1)) <= room + kFitTolerance) ++length;
        // Only a line with text after it looks back for a break. If "ab cd" is what fits of "ab
        // cde", the line is "ab" and "cde" goes on; a comma stays at the end of its line.
        if (length < rest.size()) {
            qsizetype breakAfter = length;
            while (breakAfter > 0 && rest[breakAfter - 1] != QLatin1Char(' ') &&
                   rest[breakAfter - 1] != QLatin1Char(','))
                --breakAfter;
            if (breakAfter > 0) length = breakAfter;
        }
        lines << rest.left(length).trimmed();
        rest = rest.mid(length).trimmed();
    }
    return lines;
}

double TextMetrics::lineSpacing(const FontSpec& fontSpec) {
    return font(fontSpec).metrics.lineSpacing() * kMillimetresPerInch / kReferenceDpi;
}

void TextMetrics::layOut(TextItem& item, const FontSpec& fontSpec) {
    item.textWidth = item.text.isEmpty() ? 0 : width(fontSpec, item.text);
    item.baseline = item.box.top() + ascent(fontSpec);
    // A maxWidth below the box's width, such as 0, leaves the box as it is. With a box of 20, a
    // maxWidth of 30 and a text of 35, the box grows to 30.
    const double widest = item.autoSize ? item.textWidth : std::max(item.box.width(), item.maxWidth);
    if (item.textWidth > item.box.width()) grow(item.box, std::min(item.textWidth, widest), item.alignment);
    // Taken after the box has grown, and negative when the text still sticks out: in that example
    // -5, which starts a right-aligned text 5 mm left of the box and a centred one 2.5 mm.
    const double spare = item.box.width() - item.textWidth;
    if (item.alignment & Qt::AlignRight) item.textLeft = item.box.left() + spare;
    else if (item.alignment & Qt::AlignHCenter) item.textLeft = item.box.left() + spare / 2;
    else item.textLeft = item.box.left();
    item.clipped = spare < -kFitTolerance;
}

}  // namespace ph::report
