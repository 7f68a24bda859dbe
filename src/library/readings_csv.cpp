/*
 * Turns printed readings into the bytes of a CSV file. A row's cells are first adapted by kind,
 * number or text, then quoted and joined, and the whole string is encoded once at the end. Quoting
 * comes last so that an apostrophe put before a text lands inside its quotes.
 */
#include "library/readings_csv.h"

#include "platform/core/format_settings.h"

#include <algorithm>

namespace ph::library {

namespace {

// Goes by the separators the number was printed with: "1.234,50" under "." and "," and "1,234.50"
// under "," and "." both become "1234,50".
QString spreadsheetNumber(const QString& printed, const FormatSettings& printedWith) {
    QString number;
    for (const QChar c : printed) {
        if (c == printedWith.thousandSeparator) continue;
        number += c == printedWith.decimalSeparator ? QChar(QLatin1Char(',')) : c;
    }
    return number;
}

// A spreadsheet skips blanks before a formula and takes a leading control
// character as one; control characters other than line ends show as
// U+FFFD instead of reaching it raw (a NUL byte ends a cell's text there).
QString spreadsheetText(const QString& text) {
    static const QString kFormulaStarts = QStringLiteral("=+-@");
    static const QString kBlanks = QStringLiteral(" \t\r\n");
    QString shown = text;
    // Done before the search below, which then judges the text as it will be written.
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\n') && c != QLatin1Char('\r') &&
            c != QLatin1Char('\t'))
            c = QChar::ReplacementCharacter;
    }
    const auto firstShown = std::find_if(shown.cbegin(), shown.cend(), [](QChar c) { return !kBlanks.contains(c); });
    // An empty or all-blank text has no first shown character, so the end is tested before the
    // dereference. "  =1+1" becomes "'  =1+1".
    const bool formula = firstShown != shown.cend() && kFormulaStarts.contains(*firstShown);
    // A leading space alone is harmless: "\tabc" gets the apostrophe, " abc" does not.
    const bool controlFirst = !shown.isEmpty() && shown.front() != QLatin1Char(' ') && kBlanks.contains(shown.front());
    return formula || controlFirst ? QLatin1Char('\'') + shown : shown;
}

QString quoted(const QString& value) {
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n')) &&
        !value.contains(QLatin1Char('\r')))
        return value;
    // Inner quotes are doubled before the outer pair goes on, or that pair would double too: a"b;c
    // becomes "a""b;c".
    return QLatin1Char('"') + QString(value).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

void appendLine(QString& csv, const QStringList& values) {
    QStringList line;
    line.reserve(values.size());
    for (const QString& value : values) line << quoted(value);
    csv += line.join(QLatin1Char(';'));
    csv += QLatin1String("\r\n");
}

}  // namespace

QByteArray readingsCsv(const PrintedReadings& readings, const FormatSettings& printedWith) {
    QString csv;
    appendLine(csv, readings.headings);
    for (const std::vector<PrintedValue>& row : readings.rows) {
        QStringList values;
        values.reserve(qsizetype(row.size()));
        for (const PrintedValue& value : row)
            values << (value.number ? spreadsheetNumber(value.text, printedWith) : spreadsheetText(value.text));
        appendLine(csv, values);
    }
    // The mark is already UTF-8, so it joins the bytes after the conversion.
    return "\xEF\xBB\xBF" + csv.toUtf8();
}

}  // namespace ph::library
