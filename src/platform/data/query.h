#pragma once

#include "platform/data/connection.h"
#include "platform/data/type_mapping.h"
#include "platform/data/variant.h"
#include "platform/errors.h"

#include <QHash>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

class QSqlError;
class QSqlQuery;

namespace ph {

class Query;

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

// The rows of a statement read one at a time, as they are wanted. The
// statement stays under way on the connection until its last row has been
// read or the reader is let go; its query is not run again meanwhile.
class RowReader {
public:
    RowReader(RowReader&& other) noexcept;
    RowReader& operator=(RowReader&&) = delete;
    ~RowReader();

    // A column whose type neither the driver nor the text gives is text
    // until a row brings a value; that value's kind gives it its type.
    const QVector<FieldDef>& fields() const { return fields_; }
    // Reads the next row into `row`; false once there are none, and the
    // statement is then done. A failing read raises the database's error,
    // and so does every later call: a failure never reads as the end.
    bool next(QVector<Variant>& row);

private:
    friend class Query;
    RowReader(const Query& query, const std::shared_ptr<QSqlQuery>& statement);
    void finish();

    const Query* query_;
    std::weak_ptr<QSqlQuery> statement_;
    QVector<FieldDef> fields_;
    QVector<bool> resolved_;
    QVector<bool> padded_;  // Oracle's fixed-width text, read without its padding
    std::optional<DatabaseError> failure_;
    bool done_ = false;  // every row read, or let go
};

// Values for running one statement once per row: the parameters named in
// `names` take, row after row, the values of `rows` in that order; the other
// parameters keep the value set on the query for every row.
struct BatchRows {
    QStringList names;
    QVector<QVector<Variant>> rows;
};

// A row of a batch the database refused: its index in BatchRows::rows and
// the database's message.
struct RejectedRow {
    int row = 0;
    QString message;
};

// A statement on a connection: its text as a list of entries (joined by line
// breaks), named parameters matched without regard to case, and execution.
// Parameters reach the database only as bound values. The statement stays
// prepared from one run to the next while its text is unchanged and the
// connection stays open.
class Query {
public:
    explicit Query(Connection& connection);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Raises the "no connection" error once the connection is gone.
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
    // Runs the statement; its rows are read as the reader is asked for them.
    RowReader read();

    // Runs the statement once per row of `batch`, prepared once, in a
    // transaction of its own (inside one under way on the connection, a
    // savepoint of it): every row is written or, raising the database's
    // error, none. A driver with
    // array execution (Oracle) takes the rows in one round trip; another
    // (SQLite) runs once per row.
    // A row whose size differs from the names, or a name the statement does
    // not have, raises an error before anything runs. No rows: nothing runs.
    void execBatch(const BatchRows& batch);
    // As execBatch, except that a row the database refuses is skipped and the
    // others are written, in their order; returns the skipped rows. When a
    // row fails, the batch is undone and run again row by row in one
    // transaction, each failing row undone alone.
    QVector<RejectedRow> execBatchSkippingFailures(const BatchRows& batch);

    // The names of the parameters in the text, in order of first appearance.
    static QStringList placeholderNames(const QString& text);

private:
    // Qt's Oracle driver takes a statement's commit mode (each execution
    // commits, or the open transaction holds it) when the statement object
    // is made, so a statement run in a transaction is made inside it, and
    // one made there is not run outside it.
    enum class CommitMode { PerStatement, InTransaction };

    // The driver's statement for the text last run, with the parameter name
    // of each placeholder.
    struct Prepared {
        std::weak_ptr<QSqlQuery> statement;
        QString text;
        CommitMode mode = CommitMode::PerStatement;
        QStringList placeholders;
        QHash<QString, QString> columnTypes;  // SQLite: types annotated in the text
    };

    // In a transaction under way on the connection, or committed by itself.
    CommitMode statementMode() const;
    // Prepares the text when it or the commit mode changed, or the
    // connection was closed since.
    QSqlQuery& prepared(Connection::Access access, CommitMode mode);
    // Runs the statement already bound; raises the database's error.
    void run(QSqlQuery& q, Connection::Access access) const;
    DatabaseError failure(Connection::Access access, const QSqlError& error) const;
    friend class RowReader;
    // `columns`: per placeholder, the batch column that feeds it, or -1.
    void bindRow(QSqlQuery& q, const QVector<int>& columns, const BatchRows& batch, int row) const;
    void bindColumns(QSqlQuery& q, const QVector<int>& columns, const BatchRows& batch) const;
    void bindParams(QSqlQuery& q) const;  // the query's own parameters

    ConnectionRef connection_;
    QStringList sql_;
    QVector<QueryParam> params_;
    Prepared prepared_;
};

}  // namespace ph
