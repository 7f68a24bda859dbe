// Number and date masks of report fields.
#include "fuzz_input.h"
#include "platform/core/format_settings.h"
#include "platform/report/display_format.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

using ph::Variant;
using ph::fuzz::check;
using ph::fuzz::FuzzInput;
using ph::report::formatDisplayValue;
using ph::report::formatFloat;

namespace {

// The plant's settings: decimal comma, thousands full stop.
const ph::FormatSettings& brazilianSettings() {
    // The assignment replaces the process-wide settings on the first call only, and the reference
    // then stays bound to them. Expected texts and separators below are read from these same
    // settings.
    static const ph::FormatSettings& settings = ph::FormatSettings::process() = ph::FormatSettings::brazilian();
    return settings;
}

QString describe(const QString& mask, double value) {
    // Seventeen significant digits identify a double exactly, so the reported value can be
    // reproduced. Both arguments go in one arg() call, so a "%2" inside the mask is not taken for
    // a placeholder.
    return QStringLiteral("mask \"%1\", value %2").arg(mask.left(200), QString::number(value, 'g', 17));
}

// Any mask, any value: the sign never changes the digits, and a value that is
// not a number prints as the platform's own words.
void checkAnyMask(FuzzInput& in) {
    // The value takes the first eight bytes as its bit pattern, so infinities, NaN and subnormals
    // all occur; the mask is whatever follows.
    const double value = in.rawDouble();
    const QString mask = in.rest();
    const QString text = formatFloat(mask, value);
    if (!std::isfinite(value)) {
        check(text == brazilianSettings().floatToStr(value), "INF, -INF and NAN print as such", describe(mask, value));
        return;
    }
    // A semicolon can give negative values a section of their own, whose text need not resemble
    // the positive one.
    if (mask.contains(QLatin1Char(';'))) return;
    const QString positive = formatFloat(mask, std::fabs(value));
    const QString negative = formatFloat(mask, -std::fabs(value));
    // Both forms are accepted because a small magnitude can round away: under "0.00", 0.001 and
    // -0.001 may both print as 0,00.
    check(negative == positive || negative == QLatin1Char('-') + positive,
          "a one-section mask prints a negative value as its magnitude, with a minus unless it rounds to zero",
          describe(mask, value) + QStringLiteral(": \"%1\" / \"%2\"").arg(positive, negative));
}

struct NumberMask {
    const char* mask;
    int decimals;
    bool grouped;
};

// Whether the integer part of a printed number is grouped as the mask asks.
bool wellGrouped(const QString& integer, bool grouped) {
    const QStringList groups = integer.split(brazilianSettings().thousandSeparator);
    if (!grouped) return groups.size() == 1 && !integer.isEmpty();
    // The leading group has one to three digits and the others exactly three: 1.234.567 splits
    // into sizes 1, 3 and 3.
    for (int i = 0; i < groups.size(); ++i) {
        const qsizetype size = groups[i].size();
        if (i == 0 ? (size < 1 || size > 3) : size != 3) return false;
    }
    return true;
}

// Fixed masks: the text reads back as the value rounded to the mask's decimals.
void checkFixedMask(FuzzInput& in) {
    const NumberMask mask = in.pick<NumberMask>({{"0.00", 2, false},
                                                 {"#,##0.00", 2, true},
                                                 {"0", 0, false},
                                                 {"#,##0", 0, true},
                                                 {"#,##0.000", 3, true},
                                                 {"0.0", 1, false}});
    // Half the cases take raw bit patterns, mostly extreme magnitudes. The others divide an
    // integer of at most 15 digits by a power of ten from 0 to 5, so 123456 with exponent 3 gives
    // about 123.456.
    double value = in.flag() ? in.rawDouble() : double(in.rawInt64() % 1000000000000000) / std::pow(10, in.choice(6));
    if (!std::isfinite(value)) return;
    // fmod keeps the sign and brings the magnitude below 1e15, where neighbouring doubles are at
    // most 0.125 apart.
    if (std::fabs(value) >= 1e15) value = std::fmod(value, 1e15);
    const QString maskText = QString::fromLatin1(mask.mask);
    const QString text = formatFloat(maskText, value);
    const QString shown = describe(maskText, value) + QStringLiteral(": \"%1\"").arg(text);

    const bool minus = text.startsWith(QLatin1Char('-'));
    const QString unsignedText = minus ? text.mid(1) : text;
    const QStringList parts = unsignedText.split(brazilianSettings().decimalSeparator);
    // This has to come before parts[1] is read: check() aborts on failure, so past this line a
    // mask with decimals has its second part.
    check(parts.size() == (mask.decimals > 0 ? 2 : 1), "one decimal separator when the mask has decimals", shown);
    check(wellGrouped(parts[0], mask.grouped), "thousands grouped in threes only when the mask asks", shown);
    if (mask.decimals > 0) check(parts[1].size() == mask.decimals, "as many decimals as the mask has", shown);

    QString plain = parts[0];
    plain.remove(brazilianSettings().thousandSeparator);
    if (mask.decimals > 0) plain += QLatin1Char('.') + parts[1];
    bool ok = false;
    const double read = (minus ? -1 : 1) * plain.toDouble(&ok);
    check(ok, "the text is a number", shown);
    // With two decimals the text may be off by 0.005. A tie such as 0.125 passes as either 0,12 or
    // 0,13, so the check does not fix the direction of rounding. The slack covers the
    // floating-point error of parsing and subtracting, which grows with the value.
    const double halfStep = 0.5 * std::pow(10, -mask.decimals);
    const double slack = halfStep * 1e-6 + std::fabs(value) * 4 * std::numeric_limits<double>::epsilon();
    check(std::fabs(read - value) <= halfStep + slack, "the text reads back as the value rounded", shown);
    check(!minus || read != 0, "no minus in front of a zero", shown);
    // A negative value that rounds to zero must lose its sign: -0.001 under "0.00" reads back as
    // 0, so no minus is expected.
    check(minus == (value < 0 && read != 0), "the minus goes with a negative value", shown);
}

// Gives an invalid date-time, one from unrestricted day and time numbers that may also be invalid,
// or one that is valid by construction. Callers must test validity themselves. UTC avoids the
// local clock changes that would make some times of day not exist.
QDateTime anyDateTime(FuzzInput& in) {
    switch (in.choice(3)) {
    case 0: return QDateTime();
    case 1:
        return QDateTime(QDate::fromJulianDay(in.rawInt64()), QTime::fromMSecsSinceStartOfDay(int(in.rawInt64())),
                         Qt::UTC);
    default: {
        // Years 1 to 9999, to the millisecond.
        const qint64 first = QDate(1, 1, 1).toJulianDay();
        const qint64 days = QDate(9999, 12, 31).toJulianDay() - first + 1;
        // The remainder is taken unsigned, so a negative raw number still gives an offset from 0
        // to days - 1, and the last possible day is 31 December 9999.
        const qint64 day = first + qint64(std::uint64_t(in.rawInt64()) % std::uint64_t(days));
        const int msecs = int(std::uint64_t(in.rawInt64()) % 86400000u);
        return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(msecs), Qt::UTC);
    }
    }
}

// Pairs a mask with the Qt formats that parse its output, since the two notations differ: minutes
// are nn in the mask and mm in Qt. An empty timeFormat means the mask prints no time.
struct DateMask {
    const char* mask;
    const char* dateFormat;  // Qt's tokens, for the date part that starts the text
    const char* timeFormat;  // for the time part after the blank
};

// Fixed date masks read back as the date and time, cut to the mask's precision.
void checkDates(FuzzInput& in) {
    const QDateTime value = anyDateTime(in);
    if (in.flag()) {
        const QString mask = in.rest();
        const QString text = formatDisplayValue(Variant(value), mask, false);
        // Validity is asked of the Variant's own date-time, the value handed to the formatter. For
        // a valid one under an arbitrary mask, no particular text is expected.
        if (!Variant(value).toDateTime().isValid())
            check(text.isEmpty(), "a date-time that is not valid prints blank",
                  mask.left(200) + QStringLiteral(": ") + text);
        return;
    }
    // The masks below print the year as yyyy, so only years of up to four digits are read back.
    if (!value.isValid() || value.date().year() < 1 || value.date().year() > 9999) return;
    const DateMask mask = in.pick<DateMask>({{"dd/mm/yyyy hh:nn:ss", "dd/MM/yyyy", "HH:mm:ss"},
                                             {"dd/mm/yyyy", "dd/MM/yyyy", ""},
                                             {"yyyy/mm/dd hh:nn", "yyyy/MM/dd", "HH:mm"},
                                             {"dd/mm/yyyy hh:nn:ss.zzz", "dd/MM/yyyy", "HH:mm:ss.zzz"}});
    const QString text = formatDisplayValue(Variant(value), QString::fromLatin1(mask.mask), in.flag());
    const QString shown =
        QStringLiteral("%1 as \"%2\": \"%3\"").arg(value.toString(Qt::ISODateWithMs), mask.mask, text);
    const QString timeFormat = QString::fromLatin1(mask.timeFormat);
    const QDate date = QDate::fromString(text.section(QLatin1Char(' '), 0, 0), QString::fromLatin1(mask.dateFormat));
    check(date == value.date(), "the date reads back", shown);
    if (timeFormat.isEmpty()) {
        check(!text.contains(QLatin1Char(' ')), "a date mask prints only the date", shown);
        return;
    }
    const QTime time = QTime::fromString(text.section(QLatin1Char(' '), 1), timeFormat);
    const int precision = timeFormat.endsWith(QLatin1String("zzz"))  ? 1
                          : timeFormat.endsWith(QLatin1String("ss")) ? 1000
                                                                     : 60000;
    // Integer division cuts instead of rounding. 12:34:56.789 is 45296789 ms; a precision of 1000
    // gives 45296000 (12:34:56) and one of 60000 gives 45240000 (12:34:00).
    const int expected = value.time().msecsSinceStartOfDay() / precision * precision;
    check(time.isValid() && time.msecsSinceStartOfDay() == expected, "the time reads back", shown);
}

// Field values of every kind: null blank, text unchanged, numbers through the mask.
void checkFieldValues(FuzzInput& in) {
    // The mask, flag, kind and raw number are read before the value, because the text kind
    // consumes all remaining bytes.
    const QString mask = in.text(24);
    const bool blankWhenZero = in.flag();
    const int kind = in.choice(10);
    const std::int64_t raw = in.rawInt64();
    Variant value;
    switch (kind) {
    case 0: value = Variant::null(); break;
    case 1: value = Variant(); break;
    case 2: value = Variant(std::int16_t(raw)); break;
    case 3: value = Variant(std::int32_t(raw)); break;
    // The integer kinds share raw and keep its low bits where the type is narrower: 256 becomes 0
    // as std::uint8_t, which also reaches the zero case.
    case 4: value = Variant(qint64(raw)); break;
    case 5: value = Variant(std::uint8_t(raw)); break;
    case 6: value = Variant(in.rawDouble()); break;
    case 7: value = Variant::currency(in.rawDouble()); break;
    case 8: value = Variant(in.rest()); break;
    default: {
        // Converting a double beyond float's range is undefined, so it is clamped first; an
        // infinity becomes the largest float of its sign.
        const double wide = std::clamp(in.rawDouble(), double(-FLT_MAX), double(FLT_MAX));  // NaN stays
        value = Variant(float(wide));
        break;
    }
    }
    const QString text = formatDisplayValue(value, mask, blankWhenZero);
    const QString shown = QStringLiteral("kind %1, mask \"%2\": \"%3\"").arg(kind).arg(mask, text);
    // The order of these branches matters. Null is settled before any conversion, and text before
    // the zero test, so the text "0" must print unchanged even when blankWhenZero is set.
    if (value.isNull()) {
        check(text.isEmpty(), "null prints blank", shown);
    } else if (kind == 8) {
        check(text == value.toString(), "text prints unchanged", shown);
    } else if (blankWhenZero && value.toDouble() == 0) {
        check(text.isEmpty(), "zero prints blank when asked", shown);
    } else if (!mask.isEmpty()) {
        check(text == formatFloat(mask, value.toDouble()), "numbers print through the mask", shown);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Must run before any check: checkAnyMask, for one, calls formatFloat before it asks for the
    // settings itself.
    brazilianSettings();
    FuzzInput in(data, size);
    switch (in.choice(4)) {
    case 0: checkAnyMask(in); break;
    case 1: checkFixedMask(in); break;
    case 2: checkDates(in); break;
    default: checkFieldValues(in); break;
    }
    return 0;
}
