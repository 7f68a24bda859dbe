#pragma once

#include "platform/data/type_mapping.h"
#include "platform/data/variant.h"

#include <QStringList>
#include <QVector>

namespace ph {

class Connection;

// Declared parameter types, as a query's parameter list holds them.
enum class ParamType { Unknown, SmallInt, Integer, Float, Currency, Date, DateTime, String, Blob };

struct QueryParam {
    QString name;
    ParamType declaredType = ParamType::Unknown;
    Variant value;  // empty until assigned: bound as null
};

// A result column: its name, the type the driver reports and the type the
// connection's mapping rules deliver.
struct FieldDef {
    QString name;
    ColumnType driverType;
    ColumnType type;
};

// A value as a field of the given type delivers it (numbers rounded to
// integers, text read with the process format settings).
Variant valueOfType(const Variant& value, DataType type);

// Every row of a result, held in memory.
struct ResultSet {
    QVector<FieldDef> fields;
    QVector<QVector<Variant>> rows;

    int fieldIndex(const QString& name) const;  // -1 when absent; names compared without case
};

// A statement on a connection: its text as a list of entries (joined by line
// breaks), named parameters matched without regard to case, and execution.
// Parameters reach the database only as bound values.
class Query {
public:
    explicit Query(Connection& connection);

    Connection& connection() const { return *connection_; }

    QStringList& sql() { return sql_; }
    const QStringList& sql() const { return sql_; }
    void setSql(const QString& text);
    QString text() const { return sql_.join(QLatin1Char('\n')); }

    // Declares a parameter's type; values are coerced to it when bound.
    void declareParam(const QString& name, ParamType type);
    void setParam(const QString& name, const Variant& value);
    QueryParam& paramByName(const QString& name);  // created on first use
    const QVector<QueryParam>& params() const { return params_; }
    void clearParams() { params_.clear(); }

    // Runs a statement that returns no rows (or whose rows are not wanted).
    void execSql();
    // Runs the statement and reads every row.
    ResultSet open();

    // The names of the parameters in the text, in order of first appearance.
    static QStringList placeholderNames(const QString& text);

private:
    Connection* connection_;
    QStringList sql_;
    QVector<QueryParam> params_;
};

}  // namespace ph
