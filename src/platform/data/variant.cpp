#include "platform/data/variant.h"

#include "platform/errors.h"
#include "platform/ui/format_settings.h"

#include <cmath>

namespace ph {

namespace {

const QDateTime& epoch() {
    static const QDateTime e(QDate(1899, 12, 30), QTime(0, 0));
    return e;
}

bool isText(quint16 type) { return type == varString || type == varUString || type == varOleStr; }

}  // namespace

QString Variant::toString() const {
    const FormatSettings& fs = FormatSettings::process();
    switch (type_) {
    case varEmpty:
    case varNull:
        return QString();
    case varSingle:
    case varDouble:
    case varCurrency:
        return fs.floatToStr(value_.toDouble());
    case varDate:
        return fs.dateTimeToStr(value_.toDateTime());
    case varBoolean:
        return value_.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value_.toString();
    }
}

double Variant::toDouble() const {
    if (isNull()) return 0;
    if (isText(type_)) return FormatSettings::process().strToFloat(value_.toString());
    if (type_ == varDate) return dateTimeToDays(value_.toDateTime());
    return value_.toDouble();
}

qint64 Variant::toInt64() const {
    if (isText(type_)) return FormatSettings::process().strToInt(value_.toString());
    const double d = toDouble();
    return static_cast<qint64>(std::llround(d));
}

QDateTime Variant::toDateTime() const {
    if (isNull()) return daysToDateTime(0);
    if (type_ == varDate) return value_.toDateTime();
    return daysToDateTime(toDouble());
}

bool Variant::toBool() const {
    if (isNull()) return false;
    if (isText(type_)) return value_.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    return value_.toDouble() != 0;
}

double dateTimeToDays(const QDateTime& value) {
    const QDateTime local(value.date(), value.time());
    return double(epoch().msecsTo(local)) / 86400000.0;
}

QDateTime daysToDateTime(double days) {
    return epoch().addMSecs(static_cast<qint64>(std::llround(days * 86400000.0)));
}

}  // namespace ph
