/*
 * Checks how a text element too wide for its frame is printed: the frame first widens as far as
 * its widest allows, then the font shrinks, and at the smallest size the text is cut short with an
 * ellipsis. Most tests lay out a one-label report and read back the single text item with the font
 * it was set in. They compare its box, baseline and width with the same text measured on its own
 * or printed without fitting. The last test sends a data row through a field and a sum instead.
 */
#include "report_test_support.h"

#include "platform/report/elements.h"
#include "platform/report/text_metrics.h"

using namespace ph::report;
using namespace ph::report::test;
using ph::Variant;

namespace {

const QString kSisbov = QStringLiteral("105350012345678");
const QString kTwelveCodes = QStringLiteral("01,02,03,04,05,06,07,08,09,10,11,12");
// Measured from the corner of the band, in mm. The 10 mm margins put its left edge at 51.275 on
// the page.
const QRectF kFrame(41.275, 0, 17.992, 2.91);

// One text element in the page header of a plain page, fitted or clipped.
struct Printed {
    TextItem item;
    // Kept beside the item because item.font is only an index into the fonts of the document,
    // which is gone once printed() returns.
    FontSpec font;
};

// Lays out a whole report rather than calling the metrics directly, so the result includes what
// the generator does to the box. With maxWidth 0 the frame does not grow.
Printed printed(const QString& text, const FontSpec& font, Qt::Alignment alignment, bool shrinkToFit,
                double maxWidth = 0, const QRectF& frame = kFrame) {
    Report report;
    setPlainPage(report);
    report.pageHeader.height = 10;
    Label& label = report.pageHeader.add<Label>(frame, text);
    label.font = font;
    label.alignment = alignment;
    label.shrinkToFit = shrinkToFit;
    label.maxWidth = maxWidth;
    const Document doc = generate(report);
    const auto texts = itemsOf<TextItem>(doc.page(0));
    if (texts.size() != 1) {
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // and an empty result goes back to the caller.
        ADD_FAILURE() << "expected one text, found " << texts.size();
        return {};
    }
    return {texts[0], doc.fonts()[size_t(texts[0].font)]};
}

double widthOf(const QString& text, const FontSpec& font) { return TextMetrics::instance().width(font, text); }

TEST(TextFit, ATextThatFitsPrintsAsAClippedFrameWouldPrintIt) {
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight}) {
        // Room to grow must change nothing for a text that already fits, so both cases are
        // compared with the same clipped print.
        for (const double maxWidth : {0.0, 200.0}) {
            const FontSpec font{.pointSize = 7};
            const Printed clipped = printed(QStringLiteral("1053500"), font, alignment, false);
            const Printed fitted = printed(QStringLiteral("1053500"), font, alignment, true, maxWidth);
            EXPECT_EQ(fitted.font, font);
            EXPECT_EQ(fitted.item.text, clipped.item.text);
            EXPECT_EQ(fitted.item.box, clipped.item.box);
            EXPECT_EQ(fitted.item.textLeft, clipped.item.textLeft);
            EXPECT_EQ(fitted.item.baseline, clipped.item.baseline);
            EXPECT_FALSE(fitted.item.clipped);
        }
    }
}

// A 15-digit SISBOV is wider than its centred 7-point frame: it is set in the
// largest quarter-point size that holds it, whole, inside the frame.
TEST(TextFit, AWiderTextShrinksToTheLargestSizeThatHoldsIt) {
    const FontSpec font{.pointSize = 7};
    // Without this the text would fit at 7 points and the checks below would not exercise
    // shrinking.
    ASSERT_GT(widthOf(kSisbov, font), kFrame.width());
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight}) {
        const Printed fitted = printed(kSisbov, font, alignment, true);
        EXPECT_EQ(fitted.item.text, kSisbov);
        EXPECT_FALSE(fitted.item.clipped);
        EXPECT_LT(fitted.font.pointSize, 7);
        EXPECT_GE(fitted.font.pointSize, kSmallestFittedPoints);
        EXPECT_LE(fitted.item.textWidth, kFrame.width());
        // One step up must already be too wide, which proves that the fit did not stop at a
        // smaller size than needed.
        FontSpec larger = fitted.font;
        larger.pointSize += 0.25;
        EXPECT_GT(widthOf(kSisbov, larger), kFrame.width());
        const QRectF onPage = kFrame.translated(10, 10);
        EXPECT_EQ(fitted.item.box, onPage);
        EXPECT_GE(fitted.item.textLeft, onPage.left());
        // The right edge is a sum of doubles, hence the tolerance.
        EXPECT_LE(fitted.item.textRect().right(), onPage.right() + 1e-9);
        // On the line the 7-point text would stand on.
        EXPECT_EQ(fitted.item.baseline, printed(kSisbov, font, alignment, false).item.baseline);
    }
}

// Twelve reason codes do not fit a 22 mm frame even at 5 points: the start
// that fits prints, ending in "…".
TEST(TextFit, WhatStillDoesNotFitAtTheSmallestSizeEndsInAnEllipsis) {
    const QRectF frame(118.798, 0.265, 21.96, 2.646);
    const Printed fitted = printed(kTwelveCodes, FontSpec{.pointSize = 6}, Qt::AlignHCenter, true, 0, frame);
    EXPECT_EQ(fitted.font.pointSize, kSmallestFittedPoints);
    ASSERT_TRUE(fitted.item.text.endsWith(QChar(0x2026))) << fitted.item.text.toStdString();
    const QString shown = fitted.item.text.chopped(1);
    EXPECT_TRUE(kTwelveCodes.startsWith(shown)) << shown.toStdString();
    // An empty start would pass the check above. Fifteen characters are five codes with their
    // commas, "01,02,03,04,05,".
    EXPECT_GE(shown.size(), 15);
    EXPECT_FALSE(fitted.item.clipped);
    EXPECT_LE(fitted.item.textWidth, frame.width() + 0.01);
}

// A frame with room to grow takes the text whole at its size, away from the
// edge its alignment keeps; a text wider than the room shrinks to it.
TEST(TextFit, AFrameGrowsUpToItsWidestBeforeTheTextShrinks) {
    const QRectF frame(28.046, 30.692, 8.805, 3.302);
    const FontSpec font{.pointSize = 8};
    const QString six = QStringLiteral("101, 102, 103, 104, 105, 106");
    QString many;
    // Gives "1, 2, ..., 80", 309 characters; the separator is left out before the first number.
    for (int lot = 1; lot <= 80; ++lot) many += QStringLiteral("%1%2").arg(many.isEmpty() ? "" : ", ").arg(lot);
    const double room = 254.137;
    ASSERT_GT(widthOf(six, font), frame.width());
    ASSERT_GT(widthOf(many, font), room);
    const QRectF onPage = frame.translated(10, 10);
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignRight}) {
        const Printed grown = printed(six, font, alignment, true, room, frame);
        EXPECT_EQ(grown.item.text, six);
        EXPECT_EQ(grown.font, font);
        EXPECT_FALSE(grown.item.clipped);
        EXPECT_NEAR(grown.item.box.width(), widthOf(six, font), 1e-9);
        // Left-aligned text grows to the right and right-aligned text to the left, so the opposite
        // edge stays put.
        if (alignment == Qt::AlignLeft) EXPECT_EQ(grown.item.box.left(), onPage.left());
        else EXPECT_NEAR(grown.item.box.right(), onPage.right(), 1e-9);

        const Printed shrunk = printed(many, font, alignment, true, room, frame);
        EXPECT_EQ(shrunk.item.text, many);
        EXPECT_LT(shrunk.font.pointSize, 8);
        EXPECT_FALSE(shrunk.item.clipped);
        // The box ends as wide as the shrunk text, not as wide as the room.
        EXPECT_NEAR(shrunk.item.box.width(), shrunk.item.textWidth, 1e-9);
        EXPECT_LE(shrunk.item.textWidth, room);
        // Guards against shrinking too far: the text must still fill more than 228.7 of the
        // 254.137 mm.
        EXPECT_GT(shrunk.item.textWidth, room * 0.9);
    }
    // Without fitting, the frame still stops growing at its widest and clips.
    const Printed clipped = printed(many, font, Qt::AlignLeft, false, room, frame);
    EXPECT_NEAR(clipped.item.box.width(), room, 1e-9);
    EXPECT_TRUE(clipped.item.clipped);
}

// Data fields and sums fit their values the same way as labels.
TEST(TextFit, FieldsAndSumsFitTheirValues) {
    MemoryPipeline rows({"SISBOV", "N"});
    // With a single row the sum equals the value itself, so the text to look for is known.
    rows.open({{Variant(kSisbov), Variant(1234567)}});
    Report report;
    setPlainPage(report);
    report.pipeline = &rows;
    report.detail.height = 5;
    DBText& field = report.detail.add<DBText>(kFrame, QStringLiteral("SISBOV"));
    report.summary.height = 5;
    DBCalc& sum = report.summary.add<DBCalc>(QRectF(0, 0, 8, 3), QStringLiteral("N"));
    // The casts give both pointers one type, which the braced list needs.
    for (TextElement* text : {static_cast<TextElement*>(&field), static_cast<TextElement*>(&sum)}) {
        text->font = FontSpec{.pointSize = 7};
        text->shrinkToFit = true;
    }
    const Document doc = generate(report);
    for (const QString& value : {kSisbov, QStringLiteral("1234567")}) {
        // textOn returns by value; binding it to a const reference keeps the item alive for the
        // rest of the loop body.
        const TextItem& item = textOn(doc.page(0), value);
        EXPECT_FALSE(item.clipped) << value.toStdString();
        EXPECT_LT(doc.fonts()[size_t(item.font)].pointSize, 7) << value.toStdString();
    }
}

}  // namespace
