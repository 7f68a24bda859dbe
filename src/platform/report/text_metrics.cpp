#include "platform/report/text_metrics.h"

#include "platform/ui/fonts.h"

namespace ph::report {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kDotsPerMetre = kReferenceDpi / 0.0254;
// Text this much wider than its box still counts as fitting: rounding only.
constexpr double kFitTolerance = 0.01;
// Widths remembered per font before the memory starts over.
constexpr qsizetype kRememberedWidths = 50000;

}  // namespace

QFont makeFont(const FontSpec& font, double deviceDpi) {
    QFont qfont = fontOfFamily(font.family);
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

TextMetrics::TextMetrics() : referenceDevice_(1, 1, QImage::Format_RGB32) {
    substituteFonts();
    referenceDevice_.setDotsPerMeterX(qRound(kDotsPerMetre));
    referenceDevice_.setDotsPerMeterY(qRound(kDotsPerMetre));
}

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
    if (measured.widths.size() >= kRememberedWidths) measured.widths.clear();
    const double width = measured.metrics.horizontalAdvance(text) * kMillimetresPerInch / kReferenceDpi;
    measured.widths.insert(text, width);
    return width;
}

double TextMetrics::ascent(const FontSpec& fontSpec) {
    return font(fontSpec).metrics.ascent() * kMillimetresPerInch / kReferenceDpi;
}

void TextMetrics::layOut(TextItem& item, const FontSpec& fontSpec) {
    item.textWidth = item.text.isEmpty() ? 0 : width(fontSpec, item.text);
    item.baseline = item.box.top() + ascent(fontSpec);
    const double spare = item.box.width() - item.textWidth;
    if (item.alignment & Qt::AlignRight) item.textLeft = item.box.left() + spare;
    else if (item.alignment & Qt::AlignHCenter) item.textLeft = item.box.left() + spare / 2;
    else item.textLeft = item.box.left();
    item.clipped = !item.autoSize && spare < -kFitTolerance;
    // An auto-sized frame grows to hold the whole text, away from the edge
    // (or, centred, the centre) its alignment keeps.
    if (item.autoSize && spare < 0) {
        item.box.setLeft(item.textLeft);
        item.box.setWidth(item.textWidth);
    }
}

}  // namespace ph::report
