/*
 * Holds what the report elements do when their band prints: each works out its text or geometry
 * from its properties and hands it to the BandWriter. Data elements read the current row or the
 * running sums, so the pipeline must already be on the row and the sums up to date. Positions stay
 * in band millimetres, while line weights are turned from points into millimetres here.
 */
#include "platform/report/elements.h"

#include "platform/core/format_settings.h"
#include "platform/report/content_generator.h"
#include "platform/report/display_format.h"
#include "platform/report/pipeline.h"

namespace ph::report {

namespace {

// An inch is 25.4 mm or 72 points, so the default weight of 0.75 points comes to about 0.26 mm.
constexpr double kMillimetresPerPoint = 25.4 / 72;
// Pictures that do not say their resolution are taken as screen pictures.
constexpr double kDefaultDotsPerMillimetre = 96 / 25.4;

double dotsPerMillimetre(int dotsPerMetre) {
    // Images give dots per metre: 3780 becomes 3.78 per millimetre. Zero or less takes the
    // default, which also avoids a division by zero in target().
    return dotsPerMetre > 0 ? dotsPerMetre / 1000.0 : kDefaultDotsPerMillimetre;
}

}  // namespace

void Label::print(BandWriter& out) { out.addText(*this, text); }

void DBText::print(BandWriter& out) {
    out.addText(*this, formatDisplayValue(out.pipeline(pipeline).value(fieldName), displayFormat, blankWhenZero));
}

double DBCalc::addend(Pipeline& rows) const {
    // A pipeline of its own is read at whatever row it stands on; the caller moves just `rows`.
    const Variant v = (pipeline ? *pipeline : rows).value(fieldName);
    return v.isNull() ? 0 : v.toDouble();
}

void DBCalc::print(BandWriter& out) {
    // Shows the sum at this moment: a running total in a detail, the full total in a summary.
    out.addText(*this, formatDisplayValue(Variant(out.sum(*this)), displayFormat, blankWhenZero));
}

void SystemVariable::print(BandWriter& out) {
    switch (kind) {
    case SystemVariableKind::Date: {
        // The time comes from the document, so dates in the same document agree however long
        // printing takes.
        const FormatSettings& fs = FormatSettings::process();
        out.addText(*this,
                    fs.formatDateTime(displayFormat.isEmpty() ? fs.shortDateFormat : displayFormat, out.printTime()));
        return;
    }
    // The page cases pass an empty text and let the variable say what belongs there.
    case SystemVariableKind::PageNumber: out.addText(*this, QString(), PageVariable::PageNumber); return;
    case SystemVariableKind::PageCount: out.addText(*this, QString(), PageVariable::PageCount); return;
    case SystemVariableKind::PageNofM: out.addText(*this, QString(), PageVariable::PageNofM); return;
    }
}

void Shape::print(BandWriter& out) {
    out.addBox(rect, fill, outline, outlineWidth * kMillimetresPerPoint, stretchWithBand);
}

void Line::print(BandWriter& out) {
    QLineF line;
    switch (edge) {
    case Edge::Top: line = QLineF(rect.topLeft(), rect.topRight()); break;
    case Edge::Bottom: line = QLineF(rect.bottomLeft(), rect.bottomRight()); break;
    case Edge::Left: line = QLineF(rect.topLeft(), rect.bottomLeft()); break;
    case Edge::Right: line = QLineF(rect.topRight(), rect.bottomRight()); break;
    }
    // A line along the top stays where it is when the band grows.
    out.addLine(line, color, weight * kMillimetresPerPoint, stretchWithBand && edge != Edge::Top);
}

QRectF Image::target() const {
    // Pixels over dots per millimetre give millimetres, separately for each axis: 378 pixels at
    // 3780 dots per metre are 100 mm.
    const QSizeF natural(picture.width() / dotsPerMillimetre(picture.dotsPerMeterX()),
                         picture.height() / dotsPerMillimetre(picture.dotsPerMeterY()));
    QSizeF size = natural;
    // Keeping the proportions fits the picture inside the frame: 100 by 50 mm in a frame of 40 by
    // 40 becomes 40 by 20, and centring then puts it 10 mm below the top. Without stretching, a
    // picture may be larger than its frame.
    if (stretch) size = maintainAspectRatio ? natural.scaled(rect.size(), Qt::KeepAspectRatio) : rect.size();
    const QPointF topLeft = center ? rect.center() - QPointF(size.width() / 2, size.height() / 2) : rect.topLeft();
    return QRectF(topLeft, size);
}

void Image::print(BandWriter& out) {
    if (!picture.isNull()) out.addImage(rect, target(), picture);
}

void SubReport::print(BandWriter& out) { out.addSubReport(*this); }

}  // namespace ph::report
