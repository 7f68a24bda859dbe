/*
 * Pins down the exact bytes readingsCsv() writes for printed values: byte order mark, semicolons,
 * CRLF line ends, quoting, the apostrophe before formula-like texts and the decimal comma. Single
 * values go through csvOf(), which writes one row under a fixed heading and returns only what
 * follows it. The flag beside each text marks it as a number, which follows other rules than a
 * text.
 */
#include "library/readings_csv.h"
#include "platform/core/format_settings.h"

#include <gtest/gtest.h>

namespace {

using ph::PrintedReadings;
using ph::PrintedValue;

ph::FormatSettings printedWith(char decimal, char thousands) {
    ph::FormatSettings settings = ph::FormatSettings::brazilian();
    settings.decimalSeparator = QLatin1Char(decimal);
    settings.thousandSeparator = QLatin1Char(thousands);
    return settings;
}

// The part cut off is 10 bytes: 3 for the byte order mark, 5 for Valor and 2 for CRLF.
QByteArray csvOf(const std::vector<PrintedValue>& row, const ph::FormatSettings& settings = printedWith(',', '.')) {
    const QByteArray csv = ph::library::readingsCsv({{QStringLiteral("Valor")}, {row}}, settings);
    return csv.mid(
        int(qstrlen("\xEF\xBB\xBF"
                    "Valor\r\n")));
}

TEST(ReadingsCsv, StartsWithTheByteOrderMarkAndEndsLinesWithCrLf) {
    const PrintedReadings readings{{QStringLiteral("Câmara"), QStringLiteral("pH")},
                                   {{{QStringLiteral("101 - Resfriamento"), false}, {QStringLiteral("5,60"), true}},
                                    {{QStringLiteral("102"), false}, {QString(), true}}}};
    EXPECT_EQ(ph::library::readingsCsv(readings, printedWith(',', '.')),
              QByteArray("\xEF\xBB\xBF"
                         "C\xC3\xA2mara;pH\r\n101 - Resfriamento;5,60\r\n102;\r\n"));
}

// Texts a spreadsheet would split, join or run as a formula.
TEST(ReadingsCsv, HostileTextsAreQuotedAndNeverRunAsFormulas) {
    // Leading blanks do not hide a formula sign: two spaces before =1+1 still bring an apostrophe.
    // A line break at the start is enough by itself, as with norte, while a single leading space
    // is not.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"HIL, UE", "HIL, UE\r\n"},
        {"Câmara; fria", "\"Câmara; fria\"\r\n"},
        {"o \"boi\" 7", "\"o \"\"boi\"\" 7\"\r\n"},
        {"linha 1\nlinha 2", "\"linha 1\nlinha 2\"\r\n"},
        {"linha 1\r\nlinha 2", "\"linha 1\r\nlinha 2\"\r\n"},
        {"=HYPERLINK(\"http://x\";\"y\")", "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\"\r\n"},
        {"+55 11", "'+55 11\r\n"},
        {"-2+3", "'-2+3\r\n"},
        {"@SUM(A1)", "'@SUM(A1)\r\n"},
        {"\t=1", "'\t=1\r\n"},
        {"\n=1+1", "\"'\n=1+1\"\r\n"},
        {"  =1+1", "'  =1+1\r\n"},
        {"\r\n @x", "\"'\r\n @x\"\r\n"},
        {"\nnorte", "\"'\nnorte\"\r\n"},
        {" norte", " norte\r\n"},
        {"1=1", "1=1\r\n"},
        {"", "\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(csvOf({{QString::fromUtf8(c.text), false}}), QByteArray(c.written)) << c.text;
    // A NUL byte or another control character from the database never
    // reaches the spreadsheet raw.
    EXPECT_EQ(csvOf({{QStringLiteral("A") + QChar(0) + QStringLiteral("B\x1b"), false}}),
              QByteArray("A\xEF\xBF\xBD"
                         "B\xEF\xBF\xBD\r\n"));
    // The replacement character now comes first, so the text no longer starts with the equals sign
    // and gets no apostrophe.
    EXPECT_EQ(csvOf({{QChar(0) + QStringLiteral("=1"), false}}), QByteArray("\xEF\xBF\xBD=1\r\n"));
}

// Numbers take a decimal comma whatever the report printed them with, and
// a negative number stays a number.
TEST(ReadingsCsv, NumbersTakeADecimalComma) {
    EXPECT_EQ(csvOf({{QStringLiteral("1,234.50"), true}}, printedWith('.', ',')), QByteArray("1234,50\r\n"));
    EXPECT_EQ(csvOf({{QStringLiteral("1.234,50"), true}}, printedWith(',', '.')), QByteArray("1234,50\r\n"));
    // A text starting with a minus sign gets an apostrophe, as -2+3 does above; the number flag
    // keeps it off here.
    EXPECT_EQ(csvOf({{QStringLiteral("-0.25"), true}}, printedWith('.', ',')), QByteArray("-0,25\r\n"));
}

}  // namespace
