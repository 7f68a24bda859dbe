/*
 * Formats numbers and field values for printing through masks. A mask is split into sections, one
 * is chosen by the value's sign and by whether it rounds to zero, and a Section turns the
 * magnitude into digits with its literal text around them. The sign is handled outside Section,
 * which works on magnitudes. Separators and date formatting come from the process format settings.
 */
#include "platform/report/display_format.h"

#include "platform/core/format_settings.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace ph::report {

namespace {

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

bool isPlaceholder(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

// Splits a mask at the semicolons that stand outside quotes.
QStringList sections(const QString& mask) {
    // Starts with one empty section, so callers can read the first one even for an empty mask.
    QStringList out(QString{});
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            out.append(QString());
            continue;
        }
        // Quotes are kept here because Section still needs them to tell text from placeholders.
        // The mask 0.00;"a;b" gives two sections, the second with its quotes.
        out.last() += c;
    }
    return out;
}

// Literal text of a stretch of mask, quotes removed.
QString literal(const QString& text) {
    QString out;
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            // Just the quote character that opened the text closes it, so the other kind prints
            // inside it. An unclosed quote runs to the end.
            if (c == quote) quote = QChar();
            else out += c;
        } else if (isQuote(c)) {
            quote = c;
        } else {
            out += c;
        }
    }
    return out;
}

// One section of a mask: the text before the digits, the digits, the text after.
class Section {
public:
    // Works in two passes: the first finds the outermost placeholders outside quotes, the second
    // counts what lies between them. For #,##0.0# that gives thousands separators, at least one
    // integer digit, and one to two decimals.
    explicit Section(const QString& text) {
        int first = -1;
        int last = -1;
        QChar quote;
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
                continue;
            }
            if (isQuote(c)) {
                quote = c;
                continue;
            }
            if (!isPlaceholder(c)) continue;
            if (first < 0) first = i;
            last = i;
        }
        if (first < 0) {
            // Without placeholders the section is plain text, and format() returns it whatever the
            // number.
            prefix = literal(text);
            return;
        }
        numeric = true;
        prefix = literal(text.left(first));
        suffix = literal(text.mid(last + 1));
        bool afterPoint = false;
        for (int i = first; i <= last; ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('.')) afterPoint = true;
            else if (c == QLatin1Char(',')) thousands = thousands || !afterPoint;
            else if (afterPoint) {
                ++maxDecimals;
                // The last 0 after the point sets the minimum, so a # before it prints as well:
                // 0.#0 needs two decimals.
                if (c == QLatin1Char('0')) minDecimals = maxDecimals;
            } else if (c == QLatin1Char('0')) {
                ++minIntegerDigits;
            }
        }
    }

    // The digits for `magnitude` (not negative) with the section's text around them.
    QString format(double magnitude) const { return numeric ? prefix + digits(magnitude) + suffix : prefix; }

    // Whether `magnitude` shows as zero once rounded to the section's decimals.
    bool roundsToZero(double magnitude) const {
        // Plain text has no decimals to round to, so just an exact zero counts.
        if (!numeric) return magnitude == 0;
        // Looks at the digits that would print, so the test cannot disagree with the output: under
        // 0.00, 0.004 gives "0.00" and is zero, while 0.006 gives "0.01" and is not.
        const QString text = digits(magnitude);
        return std::none_of(text.begin(), text.end(),
                            [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    }

private:
    QString digits(double magnitude) const {
        const FormatSettings& fs = FormatSettings::process();
        // Rounds to the most decimals the mask allows; the trailing zeros beyond the minimum are
        // then removed.
        const QString fixed = QString::number(magnitude, 'f', maxDecimals);
        QString integer = fixed.section(QLatin1Char('.'), 0, 0);
        QString decimals = fixed.section(QLatin1Char('.'), 1, 1);
        while (decimals.size() > minDecimals && decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
        // Without a 0 before the point a lone zero is dropped: #.00 shows 0.5 as ".50".
        if (integer == QLatin1String("0") && minIntegerDigits == 0) integer.clear();
        while (integer.size() < minIntegerDigits) integer.prepend(QLatin1Char('0'));
        if (thousands) {
            // Goes from right to left so that insertions do not shift the positions still to come:
            // 1234567 gets separators at 4, then at 1. Stopping above 0 avoids a leading separator
            // for exactly three digits.
            for (int i = integer.size() - 3; i > 0; i -= 3) integer.insert(i, fs.thousandSeparator);
        }
        // When no decimals are left the separator goes too: 0.## shows 5 as "5".
        return decimals.isEmpty() ? integer : integer + fs.decimalSeparator + decimals;
    }

    QString prefix;
    QString suffix;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
    bool numeric = false;  // has digit placeholders; else the section is plain text
};

}  // namespace

// With 0.00;(0.00) the value -5 prints as "(5.00)"; with 0.00 alone it prints as "-5.00", and
// -0.001 as "0.00".
QString formatFloat(const QString& mask, double value) {
    // No mask has digits for infinity or NaN: they print as the platform's words.
    if (mask.isEmpty() || !std::isfinite(value)) return FormatSettings::process().floatToStr(value);
    const QStringList parts = sections(mask);
    const Section positive(parts[0]);
    // The sections get the number without its sign, so a negative section has to bring its own
    // minus or brackets.
    const double magnitude = std::fabs(value);
    // A value that rounds to nothing counts as zero, so it never prints as "-0".
    const bool zero = positive.roundsToZero(magnitude);
    auto section = [&](int index) -> const QString* {
        // An empty section counts as absent, so the value falls back to the positive one.
        return parts.size() > index && !parts[index].isEmpty() ? &parts[index] : nullptr;
    };
    if (zero && section(2)) return Section(*section(2)).format(0);
    if (!zero && value < 0 && section(1)) return Section(*section(1)).format(magnitude);
    return (!zero && value < 0 ? QStringLiteral("-") : QString()) + positive.format(magnitude);
}

QString formatDisplayValue(const Variant& value, const QString& mask, bool blankWhenZero) {
    if (value.isNull()) return QString();
    const quint16 type = value.type();
    if (isNumericType(type)) {
        const double number = value.toDouble();
        // Tests the stored number, not the rounded one: 0.001 under 0.00 still prints "0.00"
        // rather than blank.
        if (blankWhenZero && number == 0) return QString();
        return mask.isEmpty() ? value.toString() : formatFloat(mask, number);
    }
    if (type == varDate && !mask.isEmpty()) return FormatSettings::process().formatDateTime(mask, value.toDateTime());
    return value.toString();
}

}  // namespace ph::report
