#include "platform/data/variant.h"

#include "platform/core/format_settings.h"
#include "platform/errors.h"

#include <cmath>

namespace ph {

namespace {

constexpr qint64 kEpochJulianDay = 2415019;  // 30/12/1899, day 0
constexpr double kMSecsPerDay = 86400000.0;

bool isText(quint16 type) { return type == varString || type == varUString || type == varOleStr; }

}  // namespace

QString Variant::toString() const {
    const FormatSettings& fs = FormatSettings::process();
    switch (type_) {
    case varEmpty:
    case varNull: return QString();
    case varSingle:
    case varDouble:
    case varCurrency: return fs.floatToStr(value_.toDouble());
    case varDate: return fs.dateTimeToStr(value_.toDateTime());
    case varBoolean: return value_.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value_.toString();
    }
}

double Variant::toDouble() const {
    if (isNull()) return 0;
    if (isText(type_)) return FormatSettings::process().strToFloat(value_.toString());
    if (type_ == varDate) return dateTimeToDays(value_.toDateTime());
    return value_.toDouble();
}

// Text is parsed as an integer directly. Other kinds are rounded, halves away from zero: 2.5 gives
// 3 and -2.5 gives -3; null gives 0.
qint64 Variant::toInt64() const {
    if (isText(type_)) return FormatSettings::process().strToInt(value_.toString());
    const double d = toDouble();
    return static_cast<qint64>(std::llround(d));
}

// Null becomes day 0, 30/12/1899 at midnight. Text is read as a number of days, not as a written
// date.
QDateTime Variant::toDateTime() const {
    if (isNull()) return daysToDateTime(0);
    if (type_ == varDate) return value_.toDateTime();
    return daysToDateTime(toDouble());
}

bool Variant::toBool() const {
    if (isNull()) return false;
    // Only the word "true", in any case, counts as true; the text "1" gives false, unlike the
    // number 1.
    if (isText(type_)) return value_.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    return value_.toDouble() != 0;
}

QString storedDateText(const QDateTime& value) { return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Read by position: no local time, no format parse per value.
QDateTime parseStoredDateTime(QStringView text) {
    const auto number = [text](int at, int digits) {
        int value = 0;
        for (int i = at; i < at + digits; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9') return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    // The length check must come first, because the fixed positions below are indexed without
    // further checks.
    if (text.size() != 10 && text.size() < 19) return QDateTime();
    if (text[4] != u'-' || text[7] != u'-') return QDateTime();
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    if (!date.isValid()) return QDateTime();
    if (text.size() == 10) return naiveDateTime(date);
    if ((text[10] != u' ' && text[10] != u'T') || text[13] != u':' || text[16] != u':') return QDateTime();
    // Whatever follows the dot is neither checked nor kept: "2024-05-01 10:20:30.999" yields
    // 10:20:30.
    if (text.size() > 19 && text[19] != u'.') return QDateTime();
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    return time.isValid() ? naiveDateTime(date, time) : QDateTime();
}

// Whole days from the calendar, the time of day as the fraction.
double dateTimeToDays(const QDateTime& value) {
    // The time is added forwards even before day 0: 29/12/1899 06:00 is -1 + 0.25 = -0.75.
    return double(value.date().toJulianDay() - kEpochJulianDay) + value.time().msecsSinceStartOfDay() / kMSecsPerDay;
}

QDateTime daysToDateTime(double days) {
    // Rounding to whole milliseconds before splitting lets a time just short of midnight carry
    // into the next day instead of giving an out-of-range time.
    const qint64 msecs = std::llround(days * kMSecsPerDay);
    const qint64 msecsPerDay = qint64(kMSecsPerDay);
    // Rounds down, since plain division would round towards zero and leave a negative time. For
    // -0.75 days, -64800000 ms gives day -1 and a remainder of 21600000 ms, 06:00.
    const qint64 wholeDays = msecs >= 0 ? msecs / msecsPerDay : -((-msecs + msecsPerDay - 1) / msecsPerDay);
    return naiveDateTime(QDate::fromJulianDay(kEpochJulianDay + wholeDays),
                         QTime::fromMSecsSinceStartOfDay(int(msecs - wholeDays * msecsPerDay)));
}

bool isNumericType(quint16 type) {
    switch (type) {
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: return true;
    default: return false;
    }
}

}  // namespace ph
