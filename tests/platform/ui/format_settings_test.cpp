#include "platform/errors.h"
#include "platform/ui/format_settings.h"

#include <gtest/gtest.h>

using ph::FormatSettings;

TEST(FormatSettings, ReadsNumbersWithTheDecimalSeparatorOnly) {
    const FormatSettings fs = FormatSettings::brazilian();
    EXPECT_DOUBLE_EQ(fs.strToFloat(QStringLiteral("1,5")), 1.5);
    EXPECT_DOUBLE_EQ(fs.strToFloat(QStringLiteral(" -12 ")), -12.0);
    EXPECT_DOUBLE_EQ(fs.strToFloat(QStringLiteral("1,5E2")), 150.0);
    for (const char* bad : {"1.5", "1.234,5", "abc", "", "1,2,3", "--1"}) {
        double v = 0;
        EXPECT_FALSE(fs.tryStrToFloat(QString::fromUtf8(bad), v)) << bad;
        EXPECT_THROW(fs.strToFloat(QString::fromUtf8(bad)), ph::ConversionError) << bad;
    }
}

TEST(FormatSettings, FormatsFixedAndGroupedNumbers) {
    const FormatSettings fs = FormatSettings::brazilian();
    EXPECT_EQ(fs.formatFixed(1234.5, 2, true), QStringLiteral("1.234,50"));
    EXPECT_EQ(fs.formatFixed(1234.5, 2, false), QStringLiteral("1234,50"));
    EXPECT_EQ(fs.formatFixed(-0.001, 2, false), QStringLiteral("0,00"));
    EXPECT_EQ(fs.formatFixed(-1234567.0, 0, true), QStringLiteral("-1.234.567"));
    EXPECT_EQ(fs.floatToStr(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(fs.floatToStr(123.0), QStringLiteral("123"));
}

TEST(FormatSettings, FormatsDatesWithThePlatformTokens) {
    FormatSettings fs = FormatSettings::brazilian();
    const QDateTime t(QDate(2024, 4, 4), QTime(7, 5, 9));
    EXPECT_EQ(fs.formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), t), QStringLiteral("04/04/2024 07:05:09"));
    EXPECT_EQ(fs.formatDateTime(QStringLiteral("dd/mm/yyyy hh:mm:ss"), t), QStringLiteral("04/04/2024 07:05:09"));
    EXPECT_EQ(fs.formatDateTime(QStringLiteral("yymmdd"), t), QStringLiteral("240404"));
    fs.dateSeparator = QLatin1Char('-');
    EXPECT_EQ(fs.dateToStr(t.date()), QStringLiteral("04-04-2024"));
}
