// The number a numeric edit's text stands for.
#include "forms/num_edit.h"
#include "fuzz_input.h"
#include "platform/core/format_settings.h"

#include <QLocale>

#include <cmath>

using ph::fuzz::check;
using ph::fuzz::FuzzInput;

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

QChar separatorFrom(FuzzInput& in) {
    switch (in.choice(4)) {
    case 0: return QLatin1Char(',');
    case 1: return QLatin1Char('.');
    case 2: return QChar(char16_t(in.byte()));
    default: return QChar(char16_t(in.byte() << 8 | in.byte()));
    }
}

// Whether a number can be written with this decimal separator at all.
bool writable(QChar separator) { return !isDigit(separator) && separator != QLatin1Char('-'); }

QString shown(const QString& text) { return text.left(200); }

// What the edit reads is what was written: a value written with the digits
// that give it back exactly reads as that value, and the edit's own text for
// a value (plain while editing, grouped when painted without the focus) reads
// as a value the edit writes with the same text again.
void checkRoundTrips(double value, int decimals, QChar separator) {
    const QString none;
    QString exact = QString::number(value, 'f', QLocale::FloatingPointShortest);
    exact.replace(QLatin1Char('.'), separator);
    const double read = ph::numEditTextToValue(exact, none, separator);
    check(read == value, "a value written out exactly reads as that value",
          [&] { return shown(exact) + QStringLiteral(" -> %1").arg(read, 0, 'g', 17); });

    ph::FormatSettings settings;
    settings.decimalSeparator = separator;
    settings.thousandSeparator = separator == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
    const QString fixed = settings.formatFixed(value, decimals, false);
    const double fixedValue = ph::numEditTextToValue(fixed, none, separator);
    const QString again = settings.formatFixed(fixedValue, decimals, false);
    check(again == fixed, "the edit's text reads as a value the edit writes the same way",
          [&] { return shown(fixed) + QStringLiteral(" -> ") + shown(again); });
    const QString grouped = settings.formatFixed(fixedValue, decimals, true);
    const double groupedValue = ph::numEditTextToValue(grouped, none, separator);
    check(groupedValue == fixedValue, "the painted face reads as the value it shows",
          [&] { return shown(grouped) + QStringLiteral(" -> %1").arg(groupedValue, 0, 'g', 17); });
}

// Anything but a digit or the separator, put anywhere after the first
// character, changes nothing.
void checkJunkIsSkipped(const QString& text, const QString& controlName, QChar separator, double value,
                        FuzzInput& where) {
    if (text.isEmpty()) return;
    const QChar junk = where.pick<QChar>({u' ', u'x', u'-', u'.', u',', u'\n', u'\u00e7'});
    if (isDigit(junk) || junk == separator) return;
    const qsizetype at = 1 + qsizetype(where.byte()) % text.size();
    const QString mixed = QString(text).insert(at, junk);
    if (mixed == controlName) return;
    const double mixedValue = ph::numEditTextToValue(mixed, controlName, separator);
    check(mixedValue == value, "a character that is no digit nor the separator is skipped", [&] {
        return shown(mixed) + QStringLiteral(" -> %1, not %2").arg(mixedValue, 0, 'g', 17).arg(value, 0, 'g', 17);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const QChar separator = separatorFrom(in);
    const QString controlName = in.text(16);
    const QString text = in.flag() ? controlName : in.rest();

    const double value = ph::numEditTextToValue(text, controlName, separator);
    check(std::isfinite(value), "the value is a finite number", shown(text));
    if (text == controlName) {
        check(value == 0, "the control's own name reads 0", shown(text));
        return 0;
    }
    const bool minus = text.startsWith(QLatin1Char('-'));
    check(!(value < 0 && !minus), "only a leading minus makes the value negative", shown(text));
    check(!(value > 0 && minus), "a leading minus makes the value negative", shown(text));

    // The same bytes read once more, as a value to write and where to put junk.
    FuzzInput again(data, size);
    const double written = again.rawDouble();
    const int decimals = again.choice(7);
    if (writable(separator) && std::isfinite(written)) checkRoundTrips(written, decimals, separator);
    checkJunkIsSkipped(text, controlName, separator, value, again);
    return 0;
}
