/*
 * Holds FormatSettings to how it reads numbers from text and writes numbers and dates as text.
 * Most cases start from the Brazilian settings, with a comma for decimals and a point for
 * thousands; others build the settings from a locale and check the separators and the short date
 * pattern it yields. Reading has a form that returns false and a form that throws, and both must
 * refuse the same text. The last test checks the wording of the errors and where shownValue
 * shortens a long value.
 */
#include "platform/core/format_settings.h"
#include "platform/core/shown_value.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <functional>

using ph::FormatSettings;

TEST(FormatSettings, ReadsNumbersWithTheDecimalSeparatorOnly) {
    const FormatSettings fs = FormatSettings::brazilian();
    EXPECT_DOUBLE_EQ(fs.strToFloat(QStringLiteral("1,5")), 1.5);
    EXPECT_DOUBLE_EQ(fs.strToFloat(QStringLiteral(" -12 ")), -12.0);
    EXPECT_DOUBLE_EQ(fs.strToFloat(QStringLiteral("1,5E2")), 150.0);
    EXPECT_DOUBLE_EQ(fs.strToFloat(QStringLiteral(",5")), 0.5);
    EXPECT_DOUBLE_EQ(fs.strToFloat(QStringLiteral("+3,")), 3.0);
    EXPECT_DOUBLE_EQ(fs.strToFloat(QStringLiteral("2e-1")), 0.2);
    // Each text must fail in both forms. The thousand separator is refused on reading although
    // formatFixed can write it, so "1.234,5" is no number. A lone sign, a lone comma and an
    // exponent without digits fail too, and so does the last entry, a digit outside ASCII.
    for (const char* bad : {"1.5", "1.234,5", "abc", "", "1,2,3", "--1", ",", "-", "1e", "1e+", "1 5", "١"}) {
        double v = 0;
        EXPECT_FALSE(fs.tryStrToFloat(QString::fromUtf8(bad), v)) << bad;
        EXPECT_THROW(fs.strToFloat(QString::fromUtf8(bad)), ph::ConversionError) << bad;
    }
}

TEST(FormatSettings, FormatsFixedAndGroupedNumbers) {
    const FormatSettings fs = FormatSettings::brazilian();
    EXPECT_EQ(fs.formatFixed(1234.5, 2, true), QStringLiteral("1.234,50"));
    EXPECT_EQ(fs.formatFixed(1234.5, 2, false), QStringLiteral("1234,50"));
    // The value rounds to zero at two decimals and loses its sign with it, so "-0,00" is never the
    // expected text.
    EXPECT_EQ(fs.formatFixed(-0.001, 2, false), QStringLiteral("0,00"));
    EXPECT_EQ(fs.formatFixed(-1234567.0, 0, true), QStringLiteral("-1.234.567"));
    EXPECT_EQ(fs.floatToStr(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(fs.floatToStr(123.0), QStringLiteral("123"));
}

TEST(FormatSettings, FormatsDatesWithThePlatformTokens) {
    FormatSettings fs = FormatSettings::brazilian();
    const QDateTime t(QDate(2024, 4, 4), QTime(7, 5, 9));
    EXPECT_EQ(fs.formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), t), QStringLiteral("04/04/2024 07:05:09"));
    // After hh, mm means minutes just as nn does: one pattern prints 04 for the mm after dd and 05
    // for the mm after hh.
    EXPECT_EQ(fs.formatDateTime(QStringLiteral("dd/mm/yyyy hh:mm:ss"), t), QStringLiteral("04/04/2024 07:05:09"));
    EXPECT_EQ(fs.formatDateTime(QStringLiteral("yymmdd"), t), QStringLiteral("240404"));
    // Changing the field alone is enough, because the separator is looked up when the date is
    // formatted: 04/04/2024 becomes 04-04-2024.
    fs.dateSeparator = QLatin1Char('-');
    EXPECT_EQ(fs.dateToStr(t.date()), QStringLiteral("04-04-2024"));
}

TEST(FormatSettings, ADateTimeThatIsNotValidPrintsBlank) {
    const FormatSettings fs = FormatSettings::brazilian();
    // Named months and weekdays have no name for month 0 or weekday 0.
    for (const char* pattern : {"dd/mm/yyyy hh:nn:ss", "dddd, d 'de' mmmm", "ddd mmm yy"})
        EXPECT_EQ(fs.formatDateTime(QString::fromUtf8(pattern), QDateTime()), QString()) << pattern;
    EXPECT_EQ(fs.dateTimeToStr(QDateTime()), QString());
    EXPECT_EQ(fs.dateToStr(QDate()), QString());
}

// Rounding goes by decimal digits, not by the exact binary value. The double nearest to 1.005 lies
// slightly below it and would round to 1,00; taken to fifteen significant digits it is
// 1.00500000000000, and the half moves away from zero to 1,01.
TEST(FormatSettings, RoundsFixedTextHalfAwayFromZeroOnFifteenDigits) {
    const FormatSettings fs = FormatSettings::brazilian();
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.125, 2, "0,13"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {1.005, 2, "1,01"},
        {999.995, 2, "1000,00"},
        {0.0, 2, "0,00"},
        {1e20, 1, "100000000000000000000,0"},
        {0.0004, 3, "0,000"},
        {123.456, 0, "123"},
        {-0.004, 2, "0,00"},
        {9.99, 1, "10,0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fs.formatFixed(c.value, c.decimals, false), QString::fromUtf8(c.text)) << c.value;
}

TEST(FormatSettings, TakesSeparatorsAndShortDateFromALocale) {
    const FormatSettings br = FormatSettings::fromLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(br.decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(br.thousandSeparator, QLatin1Char('.'));
    EXPECT_EQ(br.dateSeparator, QLatin1Char('/'));
    EXPECT_EQ(br.timeSeparator, QLatin1Char(':'));
    EXPECT_EQ(br.shortDateFormat, QStringLiteral("dd/mm/yyyy"));

    const FormatSettings us = FormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.decimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(us.thousandSeparator, QLatin1Char(','));
    EXPECT_EQ(us.shortDateFormat, QStringLiteral("m/d/yy"));
    // Single letters in the pattern print no leading zero, so month 4 and day 7 stay one digit
    // wide.
    EXPECT_EQ(us.dateToStr(QDate(2024, 4, 7)), QStringLiteral("4/7/24"));

    const FormatSettings de = FormatSettings::fromLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.dateSeparator, QLatin1Char('.'));
    EXPECT_EQ(de.dateToStr(QDate(2024, 4, 7)), QStringLiteral("07.04.24"));
}

TEST(FormatSettings, ALocaleWithoutANumericDateKeepsThePlatformSeparators) {
    // The C locale's short date is "d MMM yyyy": its blank is no date separator.
    const FormatSettings c = FormatSettings::fromLocale(QLocale::c());
    EXPECT_EQ(c.decimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(c.dateSeparator, QLatin1Char('/'));
    EXPECT_EQ(c.timeSeparator, QLatin1Char(':'));
    // The locale's pattern with a named month is not used for output either: month 4 prints as 04,
    // and the time follows after a blank, with seconds.
    EXPECT_EQ(c.dateTimeToStr(QDateTime(QDate(2024, 4, 4), QTime(9, 5, 7))), QStringLiteral("04/04/2024 09:05:07"));

    // The Hungarian short date puts a blank after its points; the point is still the separator
    // taken.
    const FormatSettings hu = FormatSettings::fromLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
    EXPECT_EQ(hu.dateSeparator, QLatin1Char('.'));
}

// A message repeats at most 80 characters of the text it refuses.
TEST(FormatSettings, AMessageRepeatsTheStartOfALongBadValue) {
    const ph::FormatSettings fs;
    // This makes 32767 characters, far more than the 80 a message repeats, and the letter in
    // second place spoils it both as an integer and as a floating-point number.
    const QString pasted = QStringLiteral("7a") + QString(32765, QLatin1Char('9'));
    const struct {
        std::function<void()> read;
        QString message;
    } cases[] = {
        {[&] { fs.strToInt(pasted); }, QStringLiteral("'%1…' não é um valor inteiro válido").arg(pasted.left(80))},
        {[&] { fs.strToFloat(pasted); },
         QStringLiteral("'%1…' não é um valor de ponto flutuante válido").arg(pasted.left(80))},
        {[&] { fs.strToInt(QStringLiteral("7a")); }, QStringLiteral("'7a' não é um valor inteiro válido")},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            // Reached only when the read returns normally, so a bad value that is accepted fails
            // the test instead of passing unnoticed.
            ADD_FAILURE() << "read " << c.message.toStdString();
        } catch (const ph::ConversionError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // A character outside the basic plane is never cut in two.
    const QString emoji = QString(79, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x90\x84") + QStringLiteral("yy");
    // The 79 letters leave room for one more UTF-16 unit, but the emoji needs two. Cutting at 80
    // would keep half of a surrogate pair, so the text stops at 79 and the ellipsis follows.
    EXPECT_EQ(ph::shownValue(emoji), QString(79, QLatin1Char('x')) + QChar(0x2026));
}
