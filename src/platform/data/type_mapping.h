#pragma once

#include <QString>
#include <QVector>

namespace ph {

// Column types as the data access layer names them.
enum class DataType {
    Unknown,
    Boolean,
    SByte,
    Int16,
    Int32,
    Int64,
    Double,
    BCD,  // decimal
    FmtBCD,  // wide decimal
    WideString,
    Memo,
    Blob,
    DateTime,
    DateTimeStamp,
};

QString dataTypeName(DataType type);

// A result column as the driver describes it.
struct ColumnType {
    DataType type = DataType::Unknown;
    int precision = 0;
    int scale = 0;
    int size = 0;  // characters, for text
};

// One mapping rule: a source type within inclusive precision and scale bounds
// (-1 for "any") is delivered as the target type.
struct MapRule {
    DataType source;
    int precisionMin = -1;
    int precisionMax = -1;
    int scaleMin = -1;
    int scaleMax = -1;
    DataType target;

    bool matches(const ColumnType& column) const;
};

// An ordered list of rules; the first that matches wins, no match keeps the
// driver's type.
class TypeMapping {
public:
    TypeMapping() = default;
    explicit TypeMapping(QVector<MapRule> rules) : rules_(std::move(rules)) {}

    ColumnType map(const ColumnType& column) const;
    const QVector<MapRule>& rules() const { return rules_; }

private:
    QVector<MapRule> rules_;
};

// Reads a declared column type such as NUMBER(4,0), VARCHAR2(100), DATE or
// BLOB into the type the Oracle driver reports for it: NUMBER with scale 0 and
// at most 18 digits is a decimal, any other NUMBER a wide decimal.
ColumnType columnTypeFromDeclaration(const QString& declaration);
// The same classification for a numeric column of the given precision and scale.
ColumnType numberColumnType(int precision, int scale);

}  // namespace ph
