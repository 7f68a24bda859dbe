/*
 * Works out column types in two independent ways. One parses a declared type into a ColumnType,
 * with sized NUMBERs and integers classified by numberColumnType; the other replaces a column's
 * type by the first matching rule of a TypeMapping. Neither raises an error: an unrecognised
 * declaration comes out as Unknown, and a column without a rule is returned unchanged.
 */
#include "platform/data/type_mapping.h"

#include <QRegularExpression>

namespace ph {

namespace {

// A negative bound leaves that side open, so (5, -1, 10) passes and (5, 6, -1) does not.
bool within(int value, int min, int max) { return (min < 0 || value >= min) && (max < 0 || value <= max); }

}  // namespace

QString dataTypeName(DataType type) {
    switch (type) {
    case DataType::Unknown: return QStringLiteral("Unknown");
    case DataType::Boolean: return QStringLiteral("Boolean");
    case DataType::SByte: return QStringLiteral("SByte");
    case DataType::Int16: return QStringLiteral("Int16");
    case DataType::Int32: return QStringLiteral("Int32");
    case DataType::Int64: return QStringLiteral("Int64");
    case DataType::Double: return QStringLiteral("Double");
    case DataType::BCD: return QStringLiteral("BCD");
    case DataType::FmtBCD: return QStringLiteral("FmtBCD");
    case DataType::WideString: return QStringLiteral("WideString");
    case DataType::Memo: return QStringLiteral("Memo");
    case DataType::Blob: return QStringLiteral("Blob");
    case DataType::DateTime: return QStringLiteral("DateTime");
    case DataType::DateTimeStamp: return QStringLiteral("DateTimeStamp");
    }
    return QString();
}

bool MapRule::matches(const ColumnType& column) const {
    return column.type == source && within(column.precision, precisionMin, precisionMax) &&
           within(column.scale, scaleMin, scaleMax);
}

// Only the type changes; precision, scale and size are carried over. The result is not matched
// against the rules again, so rules do not chain.
ColumnType TypeMapping::map(const ColumnType& column) const {
    for (const MapRule& rule : rules_) {
        if (rule.matches(column)) {
            ColumnType mapped = column;
            mapped.type = rule.target;
            return mapped;
        }
    }
    return column;
}

// BCD needs scale 0 and 1 to 18 digits: (18, 0) is BCD, while (19, 0), (10, 2) and an unknown
// precision of 0 are FmtBCD.
ColumnType numberColumnType(int precision, int scale) {
    ColumnType c;
    c.precision = precision;
    c.scale = scale;
    c.type = (scale == 0 && precision > 0 && precision <= 18) ? DataType::BCD : DataType::FmtBCD;
    return c;
}

ColumnType columnTypeFromDeclaration(const QString& declaration) {
    // Captures the name, then an optional first and second number in parentheses. Spaces are
    // allowed inside the name for types such as LONG RAW.
    static const QRegularExpression re(
        QStringLiteral("^\\s*([A-Za-z_0-9 ]+?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(-?\\d+)\\s*)?\\))?\\s*$"));
    const QRegularExpressionMatch m = re.match(declaration);
    ColumnType c;
    if (!m.hasMatch()) return c;
    const QString name = m.captured(1).toUpper();
    // -1 marks a number that was not written, which keeps it apart from a written 0.
    const int first = m.captured(2).isEmpty() ? -1 : m.captured(2).toInt();
    const int second = m.captured(3).isEmpty() ? -1 : m.captured(3).toInt();
    if (name == QLatin1String("NUMBER") || name == QLatin1String("NUMERIC") || name == QLatin1String("DECIMAL")) {
        // NUMBER without precision holds up to 38 digits of any scale.
        if (first < 0) return ColumnType{DataType::FmtBCD, 38, 0, 0};
        // NUMBER(4) counts as NUMBER(4,0) and so becomes BCD.
        return numberColumnType(first, second < 0 ? 0 : second);
    }
    // 38 digits exceed the BCD limit, so integers are FmtBCD.
    if (name == QLatin1String("INTEGER") || name == QLatin1String("INT")) return numberColumnType(38, 0);
    if (name == QLatin1String("FLOAT") || name == QLatin1String("REAL") || name == QLatin1String("DOUBLE") ||
        name == QLatin1String("BINARY_DOUBLE"))
        return ColumnType{DataType::Double, 0, 0, 0};
    if (name == QLatin1String("DATE") || name == QLatin1String("TIMESTAMP"))
        return ColumnType{DataType::DateTime, 0, 0, 0};
    if (name == QLatin1String("BLOB") || name == QLatin1String("LONG RAW") || name == QLatin1String("RAW"))
        return ColumnType{DataType::Blob, 0, 0, first < 0 ? 0 : first};
    if (name == QLatin1String("CLOB") || name == QLatin1String("TEXT")) return ColumnType{DataType::Memo, 0, 0, 0};
    // Catches CHAR, VARCHAR2, NVARCHAR2 and the like by substring; VARCHAR2(100) gets size 100,
    // and a missing length gives 0.
    if (name.contains(QLatin1String("CHAR"))) return ColumnType{DataType::WideString, 0, 0, first < 0 ? 0 : first};
    return c;
}

}  // namespace ph
