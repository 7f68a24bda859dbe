#pragma once

#include "platform/core/naive_date_time.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace ph {

// The one text form in which the embedded database stores a date-time,
// 'yyyy-MM-dd HH:mm:ss'; reading also takes a 'T' between date and time, a
// fraction after the seconds, or the date alone. Invalid when it is none.
QString storedDateText(const QDateTime& value);
QDateTime parseStoredDateTime(QStringView text);

// The platform's variant type codes; a value's code says which kind it holds.
enum VarType : quint16 {
    varEmpty = 0,
    varNull = 1,
    varSmallint = 2,
    varInteger = 3,
    varSingle = 4,
    varDouble = 5,
    varCurrency = 6,
    varDate = 7,
    varOleStr = 8,
    varBoolean = 11,
    varShortInt = 16,
    varByte = 17,
    varWord = 18,
    varLongWord = 19,
    varInt64 = 20,
    varString = 256,
    varUString = 258,
    varArray = 0x2000,
    varByRef = 0x4000,
};

// A value with its platform type code. The code is what callers such as the
// scratch-row routine decide on; the payload is held as a QVariant.
class Variant {
public:
    Variant() = default;  // empty
    Variant(std::int8_t v) : type_(varShortInt), value_(int(v)) {}
    Variant(std::uint8_t v) : type_(varByte), value_(uint(v)) {}
    Variant(std::int16_t v) : type_(varSmallint), value_(int(v)) {}
    Variant(std::uint16_t v) : type_(varWord), value_(uint(v)) {}
    Variant(std::int32_t v) : type_(varInteger), value_(v) {}
    Variant(std::uint32_t v) : type_(varLongWord), value_(v) {}
    Variant(qint64 v) : type_(varInt64), value_(v) {}
    Variant(long v) : type_(varInt64), value_(qlonglong(v)) {}
    Variant(float v) : type_(varSingle), value_(v) {}
    Variant(double v) : type_(varDouble), value_(v) {}
    Variant(bool v) : type_(varBoolean), value_(v) {}
    // Dates are kept naive, as the database keeps them: no time zone.
    Variant(const QDateTime& v) : type_(varDate), value_(naiveDateTime(v)) {}
    Variant(const QString& v) : type_(varUString), value_(v) {}
    Variant(const char* v) : Variant(QString::fromUtf8(v)) {}

    static Variant null() { return Variant(varNull, QVariant()); }
    static Variant currency(double v) { return Variant(varCurrency, v); }
    static Variant ansiString(const QString& v) { return Variant(varString, v); }
    static Variant bytes(const QByteArray& v) { return Variant(varArray | varByte, v); }
    // Any code with any payload: arrays, by-reference values and the like.
    static Variant withType(quint16 type, QVariant value) { return Variant(type, std::move(value)); }

    quint16 type() const { return type_; }
    bool isNull() const { return type_ == varNull || type_ == varEmpty; }
    const QVariant& value() const { return value_; }

    // Conversions as the platform does them; text follows the process format settings.
    QString toString() const;
    double toDouble() const;  // throws ConversionError for text that is not a number
    qint64 toInt64() const;  // throws ConversionError
    QDateTime toDateTime() const;  // throws ConversionError
    bool toBool() const;

    bool operator==(const Variant& other) const { return type_ == other.type_ && value_ == other.value_; }

private:
    Variant(quint16 type, QVariant value) : type_(type), value_(std::move(value)) {}

    quint16 type_ = varEmpty;
    QVariant value_;
};

// A type code of the numbers: integers of every size, floating point and
// currency.
bool isNumericType(quint16 type);

// The platform's date-time as a day count with the time as fraction
// (1.0 = one day, day 0 = 30 December 1899).
double dateTimeToDays(const QDateTime& value);
QDateTime daysToDateTime(double days);

}  // namespace ph
