/*
 * Pins down how values become printed text. formatFloat applies a numeric mask, with up to three
 * sections split by semicolons for positive, negative and zero; formatDisplayValue looks at the
 * type of the Variant first, and lets the mask act on dates and numbers but not on text. Its last
 * argument blanks numeric zeros. The expected strings depend on the process-wide separators, so
 * the tests fail under other regional settings.
 */
#include "platform/report/display_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using ph::Variant;
using ph::report::formatDisplayValue;
using ph::report::formatFloat;

// The test programs run under the Brazilian settings: decimal comma, thousands full stop.

TEST(DisplayFormat, NumberMasksUseTheProcessSeparators) {
    struct Case {
        const char* mask;
        double value;
        const char* expected;
    };
    // In a mask 0 forces a digit and # drops it when it is not needed: 7 under 000 gives 007, 0.5
    // under #.## gives ,5 and 0 under # gives nothing. A negative section replaces the automatic
    // minus, so -3 under (0.00) prints (3,00). Quoted text is copied as it stands.
    const Case cases[] = {
        {"#,0.00;-#,0.00", 1234567.891, "1.234.567,89"},
        {"#,0.00;-#,0.00", -1234.5, "-1.234,50"},
        {"#,0.00;-#,0.00", 0, "0,00"},
        {"#,0.00;-#,0.00", 5.9, "5,90"},
        {"#,0.00;-#,0.00", -0.001, "0,00"},  // rounds to zero: no minus in front of nothing
        {"0.00", -2.5, "-2,50"},  // no negative section: the minus comes first
        {"0.0#", 1.5, "1,5"},
        {"0.0#", 1.257, "1,26"},
        {"#.##", 0.5, ",5"},
        {"000", 7, "007"},
        {"#", 0, ""},
        {"#,##0", 1234567, "1.234.567"},
        {"0.00;(0.00);zero", -3, "(3,00)"},
        {"0.00;(0.00);'zero'", 0, "zero"},
        {"'R$' #,0.00", 1500, "R$ 1.500,00"},
        {"0.0 \"kg\"", 12.26, "12,3 kg"},
        {"", 1.5, "1,5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected))
            << c.mask << " with " << c.value;
}

TEST(DisplayFormat, InfinityAndNotANumberPrintAsWordsWhateverTheMask) {
    const double infinity = std::numeric_limits<double>::infinity();
    // The masks include one with a quoted zero section and an empty one, as neither may change the
    // words.
    for (const char* mask : {"#,0.00;-#,0.00", "0.00", "#,##0.00;(#,##0.00);'zero'", ""}) {
        EXPECT_EQ(formatFloat(QString::fromUtf8(mask), infinity), QStringLiteral("INF")) << mask;
        EXPECT_EQ(formatFloat(QString::fromUtf8(mask), -infinity), QStringLiteral("-INF")) << mask;
        EXPECT_EQ(formatFloat(QString::fromUtf8(mask), std::nan("")), QStringLiteral("NAN")) << mask;
    }
}

TEST(DisplayFormat, ValuesPrintByTheirType) {
    const QDateTime moment(QDate(2024, 3, 9), QTime(14, 5, 7));
    EXPECT_EQ(formatDisplayValue(Variant(moment), QStringLiteral("dd/mm/yyyy"), false), QStringLiteral("09/03/2024"));
    // Minutes are nn, since mm already means the month: 14:05:07 on 9 March gives 09/03 and 14:05.
    EXPECT_EQ(formatDisplayValue(Variant(moment), QStringLiteral("dd/mm/yyyy hh:nn:ss"), false),
              QStringLiteral("09/03/2024 14:05:07"));
    EXPECT_EQ(formatDisplayValue(Variant(moment), QString(), false), QStringLiteral("09/03/2024 14:05:07"));
    EXPECT_EQ(formatDisplayValue(Variant(6.5), QStringLiteral("#,0.00;-#,0.00"), false), QStringLiteral("6,50"));
    EXPECT_EQ(formatDisplayValue(Variant(6.5), QString(), false), QStringLiteral("6,5"));
    EXPECT_EQ(formatDisplayValue(Variant(42), QString(), false), QStringLiteral("42"));
    // Text passes through untouched even with a numeric mask; read as a number, "07, 12" would
    // lose its leading zero and its blank.
    EXPECT_EQ(formatDisplayValue(Variant("07, 12"), QStringLiteral("#,0.00"), false), QStringLiteral("07, 12"));
    EXPECT_EQ(formatDisplayValue(Variant::null(), QStringLiteral("dd/mm/yyyy"), false), QString());
    // An invalid QDateTime prints as nothing, like null, with or without a mask.
    EXPECT_EQ(formatDisplayValue(Variant(QDateTime()), QStringLiteral("dddd, dd/mmm/yyyy"), false), QString());
    EXPECT_EQ(formatDisplayValue(Variant(QDateTime()), QString(), false), QString());
}

TEST(DisplayFormat, BlankWhenZeroBlanksOnlyNumericZero) {
    EXPECT_EQ(formatDisplayValue(Variant(0), QString(), true), QString());
    EXPECT_EQ(formatDisplayValue(Variant(0.0), QStringLiteral("#,0.00"), true), QString());
    EXPECT_EQ(formatDisplayValue(Variant(0), QString(), false), QStringLiteral("0"));
    EXPECT_EQ(formatDisplayValue(Variant(7), QString(), true), QStringLiteral("7"));
    // The string "0" is text, not a numeric zero, so it still prints.
    EXPECT_EQ(formatDisplayValue(Variant("0"), QString(), true), QStringLiteral("0"));
}
