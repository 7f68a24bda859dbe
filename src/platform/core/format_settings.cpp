/*
 * Converts numbers and dates to text and back with the separators and patterns held in a settings
 * object. That object starts from fixed defaults, from a locale or from the Brazilian values, and
 * process() keeps one instance that callers share. Numbers are read by checking the shape of the
 * text first and converting it afterwards; they are written with a full stop, which is then
 * exchanged for the decimal separator. Dates go through formatDateTime, which walks a pattern
 * token by token and which the shorter date methods call.
 */
#include "platform/core/format_settings.h"

#include "platform/core/naive_date_time.h"
#include "platform/core/shown_value.h"
#include "platform/errors.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace ph {

namespace {

const char* const kMonthShort[] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
const char* const kMonthLong[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                  "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
// Both weekday tables begin with Monday because QDate::dayOfWeek() gives 1 for Monday and 7 for
// Sunday; the callers subtract 1 to get the index.
const char* const kDayShort[] = {"seg", "ter", "qua", "qui", "sex", "sáb", "dom"};
const char* const kDayLong[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                "sexta-feira",   "sábado",      "domingo"};

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Counts how often `ch` repeats from position i (case-insensitive).
int runLength(const QString& s, int i, QChar ch) {
    // Only the character from the text is lowered, so ch must already be in lower case or nothing
    // matches.
    int n = 0;
    while (i + n < s.size() && s[i + n].toLower() == ch) ++n;
    return n;
}

// The first character of a pattern that is neither a letter nor quoted text.
QChar firstSeparator(const QString& pattern, QChar fallback) {
    // The search ends at the first quote, since a character inside quoted text is not a separator:
    // "dd.MM.yyyy" gives the full stop, while a pattern that opens with a quote gives the
    // fallback.
    for (QChar c : pattern) {
        if (c == QLatin1Char('\'')) break;
        if (!c.isLetter()) return c;
    }
    return fallback;
}

// Whether a Qt date pattern writes the month as a number (M or MM).
bool hasNumericMonth(const QString& qtPattern) {
    bool quoted = false;
    for (qsizetype i = 0; i < qtPattern.size();) {
        const QChar c = qtPattern[i];
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted || c != QLatin1Char('M')) {
            ++i;
            continue;
        }
        // The whole run of M is measured at once, because its length decides: "MM" is a number,
        // "MMM" and "MMMM" are names. A run of names is skipped and the search goes on after it.
        qsizetype n = 0;
        while (i + n < qtPattern.size() && qtPattern[i + n] == QLatin1Char('M')) ++n;
        if (n <= 2) return true;
        i += n;
    }
    return false;
}

// A Qt date pattern in the platform's tokens: months are m, the separator is /.
QString platformDatePattern(const QString& qtPattern, QChar separator) {
    // With "." as separator, "dd.MM.yyyy" becomes "dd/mm/yyyy", and formatDateTime later puts the
    // stored separator back for each slash. Quotes are copied along with their content, so the
    // quoted part is still literal when the pattern is read.
    QString out;
    bool quoted = false;
    for (QChar c : qtPattern) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        const bool literal = quoted || c == QLatin1Char('\'');
        if (!literal && c == QLatin1Char('M')) out += QLatin1Char('m');
        else if (!literal && c == separator) out += QLatin1Char('/');
        else out += c;
    }
    return out;
}

// A non-negative number as plain digits with a full stop and exactly
// `decimals` fraction digits, rounded as the platform rounds: its 15
// significant digits, half away from zero (0.125 gives 0.13, 2.5 gives 3).
QString fixedDigits(double value, int decimals) {
    // The digits are held without a point, and `point` counts how many of them stand before it.
    // For 0.125 the exponent is -1, so `point` is 0; one zero is put in front, giving "0125..."
    // with `point` 1. With two decimals `keep` is 3, the digit there is 5, and "012" is rounded up
    // to "013", which is shown as 0.13.
    const QString scientific = QString::number(value, 'e', 14);  // d.dddddddddddddde+XX
    QString digits = scientific.left(1) + scientific.mid(2, 14);
    int point = scientific.mid(scientific.indexOf(QLatin1Char('e')) + 1).toInt() + 1;
    if (point < 1) {
        digits.prepend(QString(1 - point, QLatin1Char('0')));
        point = 1;
    }
    const int keep = point + decimals;
    // No digit is left to round by, so zeros fill the missing places; this also keeps the access
    // at `keep` below within the text.
    if (keep >= digits.size()) {
        digits += QString(keep - digits.size(), QLatin1Char('0'));
    } else {
        const bool up = digits.at(keep) >= QLatin1Char('5');
        digits.truncate(keep);
        int i = keep - 1;
        // The carry turns trailing nines into zeros and stops at the first other digit. If all
        // were nines, a new 1 goes in front and the point moves with it: 9.996 with two decimals
        // goes from "999" to "1000" with `point` 2, which is 10.00.
        for (; up && i >= 0 && digits.at(i) == QLatin1Char('9'); --i) digits[i] = QLatin1Char('0');
        if (up && i < 0) {
            digits.prepend(QLatin1Char('1'));
            ++point;
        } else if (up) {
            digits[i] = QChar(digits.at(i).unicode() + 1);
        }
    }
    QString intPart = digits.left(point);
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0'))) intPart.remove(0, 1);
    return decimals > 0 ? intPart + QLatin1Char('.') + digits.mid(point, decimals) : intPart;
}

// Optional sign, digits with at most one decimal separator (at least one
// digit), optional exponent. Read by hand: no cached pattern, nothing that
// would outlive the library.
bool isPlainNumber(const QString& s, QChar decimal) {
    // `i` is shared with the lambda, which moves it past a run of digits and returns the length of
    // the run. With a comma as separator, "5," and ",5" pass, while "," alone and "5e" fail for
    // want of digits.
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) ++i;
        return i - start;
    };
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
    qsizetype mantissa = digits();
    if (i < s.size() && s[i] == decimal) {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
        if (digits() == 0) return false;
    }
    // Anything left over, such as a second separator or a thousands separator, makes the text
    // fail.
    return i == s.size();
}

}  // namespace

FormatSettings& FormatSettings::process() {
    // Built on the first call, so the system locale is read once. The caller gets a reference, and
    // a change made through it affects later conversions that use these settings.
    static FormatSettings settings = fromSystemLocale();
    return settings;
}

FormatSettings FormatSettings::fromLocale(const QLocale& locale) {
    FormatSettings s;
    // Only the first character of each separator is used, as the fields hold a single QChar. A
    // locale that has no group separator gets a space.
    s.decimalSeparator = locale.decimalPoint().at(0);
    s.thousandSeparator = locale.groupSeparator().isEmpty() ? QChar(QLatin1Char(' ')) : locale.groupSeparator().at(0);
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    // A locale without a numeric date (the C locale's "d MMM yyyy") has no
    // date separator to give: the platform's "/" and ":" and short date stay.
    if (!hasNumericMonth(shortDate)) return s;
    // The date separator must be set before the pattern is translated, because platformDatePattern
    // looks for that character to replace it with a slash.
    s.dateSeparator = firstSeparator(shortDate, s.dateSeparator);
    s.timeSeparator = firstSeparator(locale.timeFormat(QLocale::ShortFormat), s.timeSeparator);
    s.shortDateFormat = platformDatePattern(shortDate, s.dateSeparator);
    return s;
}

FormatSettings FormatSettings::fromSystemLocale() { return fromLocale(QLocale::system()); }

FormatSettings FormatSettings::brazilian() {
    FormatSettings s;
    s.decimalSeparator = QLatin1Char(',');
    s.thousandSeparator = QLatin1Char('.');
    s.dateSeparator = QLatin1Char('/');
    s.timeSeparator = QLatin1Char(':');
    s.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    return s;
}

bool FormatSettings::tryStrToFloat(const QString& text, double& value) const {
    if (!isPlainNumber(text.trimmed(), decimalSeparator)) return false;
    QString c = text.trimmed();
    c.replace(decimalSeparator, QLatin1Char('.'));
    bool ok = false;
    value = c.toDouble(&ok);
    return ok;
}

double FormatSettings::strToFloat(const QString& text) const {
    double value = 0;
    if (!tryStrToFloat(text, value))
        throw ConversionError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(shownValue(text)));
    return value;
}

int FormatSettings::strToInt(const QString& text) const {
    bool ok = false;
    // A number outside the range of int fails in toInt just as text that is no number does, and
    // both end in the same exception.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok) throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido").arg(shownValue(text)));
    return value;
}

QString FormatSettings::floatToStr(double value) const {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Very large or small values come out with an exponent, such as "1e+20", a form that
    // tryStrToFloat reads back. The "NAN" and "INF" texts above are not read back.
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('.'), decimalSeparator);
    return s;
}

QString FormatSettings::formatFixed(double value, int decimals, bool thousands) const {
    // fixedDigits works on the digits of a finite number, so NaN and the infinities leave here
    // with their names.
    if (!std::isfinite(value)) return floatToStr(value);
    const QString s = fixedDigits(std::fabs(value), decimals);
    // The sign is decided on the rounded digits, so that -0.001 with two decimals gives "0.00" and
    // not "-0.00".
    const bool negative = value < 0 && s.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString intPart = s.section(QLatin1Char('.'), 0, 0);
    const QString frac = decimals > 0 ? s.section(QLatin1Char('.'), 1, 1) : QString();
    if (thousands) {
        // Going from right to left keeps the remaining positions valid after each insertion:
        // "1234567" gets separators at 4 and then at 1, and "123" gets none because the start
        // index is 0.
        for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, thousandSeparator);
    }
    QString out = negative ? QStringLiteral("-") + intPart : intPart;
    if (decimals > 0) out += decimalSeparator + frac;
    return out;
}

QString FormatSettings::formatDateTime(const QString& pattern, const QDateTime& value) const {
    // No date, no fields to print (and no month or weekday to name).
    if (!value.isValid()) return QString();
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    // Tells whether an "m" means minutes. It is set by an hour token, stays set across separators
    // and literals, and is cleared by the next other token: in "dd/mm hh:mm" the first "mm" is the
    // month and the second the minutes.
    bool lastWasHour = false;
    int i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = pattern.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the pattern as literal text. The
            // quotes themselves are not printed.
            const int stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('/')) {
            out += dateSeparator;
            ++i;
            continue;
        }
        if (c == QLatin1Char(':')) {
            out += timeSeparator;
            ++i;
            continue;
        }
        const int n = runLength(pattern, i, lc);
        if (lc == QLatin1Char('y')) {
            // One or two letters print the last two digits of the year, and longer runs print at
            // least four: 2024 gives "24" or "2024".
            out +=
                n <= 2 ? twoDigits(date.year() % 100) : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('m')) {
            // Three or more letters name the month even straight after an hour; only "m" and "mm"
            // can be minutes.
            if (lastWasHour && n <= 2) {
                out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            } else if (n == 1) out += QString::number(date.month());
            else if (n == 2) out += twoDigits(date.month());
            else if (n == 3) out += QString::fromUtf8(kMonthShort[date.month() - 1]);
            else out += QString::fromUtf8(kMonthLong[date.month() - 1]);
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('d')) {
            if (n == 1) out += QString::number(date.day());
            else if (n == 2) out += twoDigits(date.day());
            else if (n == 3) out += QString::fromUtf8(kDayShort[date.dayOfWeek() - 1]);
            else out += QString::fromUtf8(kDayLong[date.dayOfWeek() - 1]);
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('h')) {
            out += n == 1 ? QString::number(time.hour()) : twoDigits(time.hour());
            i += n;
            lastWasHour = true;
            continue;
        }
        if (lc == QLatin1Char('n')) {
            // This token always prints minutes, whatever comes before it, so a pattern without
            // hours can use it.
            out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('s')) {
            out += n == 1 ? QString::number(time.second()) : twoDigits(time.second());
            i += n;
            lastWasHour = false;
            continue;
        }
        if (lc == QLatin1Char('z')) {
            out +=
                n >= 3 ? QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0')) : QString::number(time.msec());
            i += n;
            lastWasHour = false;
            continue;
        }
        // A character that is no token is copied as it stands, without clearing lastWasHour, so
        // "hh mm" still prints minutes.
        out += c;
        ++i;
    }
    return out;
}

QString FormatSettings::dateToStr(const QDate& date) const {
    return formatDateTime(shortDateFormat, naiveDateTime(date));
}

QString FormatSettings::dateTimeToStr(const QDateTime& value) const {
    if (!value.isValid()) return QString();
    QString s = dateToStr(value.date());
    // Midnight counts as a date without a time: with the default patterns, 5 March 2024 at 00:00
    // gives "05/03/2024", and at 14:30 it gives "05/03/2024 14:30:00".
    if (value.time() != QTime(0, 0)) s += QLatin1Char(' ') + formatDateTime(longTimeFormat, value);
    return s;
}

}  // namespace ph
