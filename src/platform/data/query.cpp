#include "platform/data/query.h"

#include "platform/data/connection.h"
#include "platform/data/named_parameters.h"
#include "platform/data/sql_error.h"
#include "platform/data/transaction.h"
#include "platform/errors.h"

#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace ph {

namespace {

ParamType paramTypeOf(const Variant& v) {
    switch (v.type()) {
    case varSmallint:
    case varShortInt:
    case varByte:
    case varWord:
    case varInteger:
    case varLongWord:
    case varInt64:
    case varBoolean: return ParamType::Integer;
    case varSingle:
    case varDouble:
    case varCurrency: return ParamType::Float;
    case varDate: return ParamType::DateTime;
    case varArray | varByte: return ParamType::Blob;
    default: return ParamType::String;
    }
}

QMetaType metaTypeOf(ParamType t) {
    switch (t) {
    case ParamType::SmallInt:
    case ParamType::Integer: return QMetaType(QMetaType::Int);
    case ParamType::Float:
    case ParamType::Currency: return QMetaType(QMetaType::Double);
    case ParamType::Date:
    case ParamType::DateTime: return QMetaType(QMetaType::QDateTime);
    case ParamType::Blob: return QMetaType(QMetaType::QByteArray);
    default: return QMetaType(QMetaType::QString);
    }
}

// QOCI binds a date-time with its offset from UTC, and the server turns a
// DATE into a date-time in the session's time zone, which the connection
// fixes at UTC: the wall clock's fields go unchanged at that offset, so the
// two compare as plain DATEs, whatever the client's zone and on any day.
QDateTime oracleBindValue(const QDateTime& naive) { return QDateTime(naive.date(), naive.time(), Qt::UTC); }

// A day goes to Oracle as text in the session's date format (checked after
// the session's set-up), so that the server reads a plain DATE: a date-time
// would arrive with a time zone, match a DATE column only where the session's
// zone has the same offset, and keep the column's index out of use.
QString oracleDayText(const QDate& day) { return day.toString(QStringLiteral("dd/MM/yyyy")); }

// A value as the driver binds it: of the declared type, else of its own.
QVariant driverValue(ParamType declared, const Variant& v, Engine engine) {
    if (v.isNull()) return QVariant(metaTypeOf(declared));
    const ParamType t = declared != ParamType::Unknown ? declared : paramTypeOf(v);
    switch (t) {
    case ParamType::SmallInt:
    case ParamType::Integer: return QVariant(static_cast<qlonglong>(v.toInt64()));
    case ParamType::Float:
    case ParamType::Currency: return QVariant(v.toDouble());
    case ParamType::Date:
    case ParamType::DateTime: {
        QDateTime dt = v.toDateTime();
        if (t == ParamType::Date) dt.setTime(QTime(0, 0));
        if (engine == Engine::Sqlite) return QVariant(storedDateText(dt));
        if (t == ParamType::Date) return QVariant(oracleDayText(dt.date()));
        return QVariant(oracleBindValue(dt));
    }
    case ParamType::Blob: return QVariant(v.value().toByteArray());
    default: return QVariant(v.toString());
    }
}

// Column types written into a SQLite statement as "/* types: NAME=TYPE; ... */",
// for result columns that are expressions and so carry no declared type.
QHash<QString, QString> typeAnnotations(const QString& text) {
    static const QRegularExpression re(QStringLiteral("/\\*\\s*types:(.*?)\\*/"),
                                       QRegularExpression::DotMatchesEverythingOption);
    QHash<QString, QString> types;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QString body = it.next().captured(1);
        for (const QString& item : body.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const int eq = item.indexOf(QLatin1Char('='));
            if (eq > 0) types.insert(item.left(eq).trimmed().toUpper(), item.mid(eq + 1).trimmed());
        }
    }
    return types;
}

sqlite3_stmt* sqliteStatement(const QSqlQuery& query) {
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0) return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
}

// Oracle's type codes (SQLT_*) that QOCI gives as a field's type id.
constexpr int kOracleFixedChar = 96;  // CHAR: blank-padded to its size
constexpr int kOracleClob = 112;  // described as bytes, read as text

ColumnType oracleColumnType(const QSqlField& field) {
    if (field.typeID() == kOracleClob) return ColumnType{DataType::Memo, 0, 0, 0};
    switch (field.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        // QOCI reports a NUMBER's precision as length (0 meaning 38) and its scale as precision.
        return numberColumnType(field.length() <= 0 ? 38 : int(field.length()), qMax(0, field.precision()));
    case QMetaType::QDateTime:
    case QMetaType::QDate: return ColumnType{DataType::DateTime, 0, 0, 0};
    case QMetaType::QByteArray: return ColumnType{DataType::Blob, 0, 0, 0};
    default: return ColumnType{DataType::WideString, 0, 0, int(qMax(0, field.length()))};
    }
}

// The data access layer hands a CHAR value over without the blanks that pad
// it to the column's size.
QVariant withoutPadding(const QVariant& raw) {
    QString text = raw.toString();
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
    text.truncate(end);
    return text;
}

// A SQLite column without a declared type takes the kind of its first value.
ColumnType inferredColumnType(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double: return ColumnType{DataType::FmtBCD, 38, 0, 0};
    case QMetaType::QByteArray: return ColumnType{DataType::Blob, 0, 0, 0};
    default: return ColumnType{DataType::WideString, 0, 0, 0};
    }
}

QDateTime parseDateTime(const QVariant& raw) {
    if (raw.metaType().id() == QMetaType::QDateTime) return naiveDateTime(raw.toDateTime());
    if (raw.metaType().id() == QMetaType::QDate) return naiveDateTime(raw.toDate());
    QDateTime dt = parseStoredDateTime(raw.toString().trimmed());
    if (!dt.isValid()) throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(raw.toString()));
    return dt;
}

// A value as the driver read it.
Variant driverVariant(const QVariant& raw) {
    switch (raw.metaType().id()) {
    case QMetaType::Bool: return Variant(raw.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong: return Variant(static_cast<qint64>(raw.toLongLong()));
    case QMetaType::Double: return Variant(raw.toDouble());
    case QMetaType::QByteArray: return Variant::bytes(raw.toByteArray());
    default: return Variant(raw.toString());
    }
}

Variant toVariant(const QVariant& raw, const ColumnType& type) {
    if (raw.isNull()) return Variant::null();
    // Dates come as date-times from Oracle and in their stored text form from SQLite.
    if (type.type == DataType::DateTime || type.type == DataType::DateTimeStamp) return Variant(parseDateTime(raw));
    return valueOfType(driverVariant(raw), type.type);
}

}  // namespace

Variant valueOfType(const Variant& value, DataType type) {
    if (value.isNull()) return Variant::null();
    switch (type) {
    case DataType::Boolean: return Variant(value.toBool());
    case DataType::SByte: return Variant(static_cast<std::int8_t>(value.toInt64()));
    case DataType::Int16: return Variant(static_cast<std::int16_t>(value.toInt64()));
    case DataType::Int32: return Variant(static_cast<std::int32_t>(value.toInt64()));
    case DataType::Int64: return Variant(static_cast<qint64>(value.toInt64()));
    case DataType::Double:
    case DataType::FmtBCD: return Variant(value.toDouble());
    case DataType::BCD: return Variant::currency(value.toDouble());
    case DataType::DateTime:
    case DataType::DateTimeStamp: return Variant(value.toDateTime());
    case DataType::Blob: return Variant::bytes(value.value().toByteArray());
    default: return Variant(value.toString());
    }
}

int ResultSet::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Query::Query(Connection& connection) : connection_(connection) {}

Query::~Query() {
    // A statement still kept means the connection is still open, so alive.
    if (!prepared_.statement.expired()) connection_->dropPrepared(prepared_.statement);
}

void Query::setSql(const QString& text) {
    sql_.clear();
    sql_ << text;
}

QueryParam& Query::paramByName(const QString& name) {
    for (QueryParam& p : params_)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) return p;
    params_.append(QueryParam{name, ParamType::Unknown, Variant()});
    return params_.last();
}

void Query::declareParam(const QString& name, ParamType type) { paramByName(name).declaredType = type; }

void Query::setParam(const QString& name, const Variant& value) { paramByName(name).value = value; }

QStringList Query::placeholderNames(const QString& text) {
    QStringList names;
    for (const QString& n : toPositional(text).names)
        if (!names.contains(n, Qt::CaseInsensitive)) names << n;
    return names;
}

namespace {

const QueryParam* findParam(const QVector<QueryParam>& params, const QString& name) {
    for (const QueryParam& p : params)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

// For each placeholder, the column of the batch that feeds it, or -1 when the
// query's own parameter does. Raises an error for a batch that does not fit.
QVector<int> batchColumns(const QStringList& placeholders, const BatchRows& batch) {
    for (const QString& name : batch.names)
        if (!placeholders.contains(name, Qt::CaseInsensitive))
            throw Error(QStringLiteral("A instrução não tem o parâmetro '%1'.").arg(name));
    for (const QVector<Variant>& row : batch.rows)
        if (row.size() != batch.names.size())
            throw Error(
                QStringLiteral("A linha tem %1 valores para %2 parâmetros.").arg(row.size()).arg(batch.names.size()));
    QVector<int> columns;
    for (const QString& name : placeholders) {
        int column = -1;
        for (int c = 0; c < batch.names.size() && column < 0; ++c)
            if (batch.names[c].compare(name, Qt::CaseInsensitive) == 0) column = c;
        columns << column;
    }
    return columns;
}

// Nothing clears the error of a failed execution on a statement left
// inactive, and Qt's Oracle driver reports an array execution's result from
// that error: a statement whose last execution failed is never run again.
bool lastExecutionFailed(const QSqlQuery& statement) { return statement.lastError().isValid(); }

}  // namespace

DatabaseError Query::failure(Connection::Access access, const QSqlError& error) const {
    return DatabaseError(connection_->failureText(access, databaseErrorText(error)));
}

void Query::run(QSqlQuery& q, Connection::Access access) const {
    if (!q.exec()) throw failure(access, q.lastError());
}

Query::CommitMode Query::statementMode() const {
    return connection_->inTransaction() ? CommitMode::InTransaction : CommitMode::PerStatement;
}

QSqlQuery& Query::prepared(Connection::Access access, CommitMode mode) {
    // The data access layer connects on demand when a statement needs it.
    const QSqlDatabase database = connection_->connectedHandle();
    const QString statement = text();
    if (const std::shared_ptr<QSqlQuery> kept = prepared_.statement.lock();
        kept && prepared_.text == statement && prepared_.mode == mode && !lastExecutionFailed(*kept))
        return *kept;
    connection_->dropPrepared(prepared_.statement);
    prepared_ = Prepared();
    auto q = std::make_unique<QSqlQuery>(database);
    q->setForwardOnly(true);
    const PositionalStatement positional = toPositional(statement);
    if (!q->prepare(positional.text)) throw failure(access, q->lastError());
    prepared_.text = statement;
    prepared_.mode = mode;
    prepared_.placeholders = positional.names;
    if (connection_->engine() == Engine::Sqlite) prepared_.columnTypes = typeAnnotations(statement);
    prepared_.statement = connection_->keepPrepared(std::move(q));
    return *prepared_.statement.lock();
}

void Query::bindRow(QSqlQuery& q, const QVector<int>& columns, const BatchRows& batch, int row) const {
    const Engine engine = connection_->engine();
    for (int i = 0; i < columns.size(); ++i) {
        const QueryParam* param = findParam(params_, prepared_.placeholders[i]);
        const ParamType declared = param ? param->declaredType : ParamType::Unknown;
        const Variant& value = columns[i] >= 0 ? batch.rows[row][columns[i]] : param ? param->value : Variant();
        q.bindValue(i, driverValue(declared, value, engine));
    }
}

void Query::bindColumns(QSqlQuery& q, const QVector<int>& columns, const BatchRows& batch) const {
    const Engine engine = connection_->engine();
    for (int i = 0; i < columns.size(); ++i) {
        const QueryParam* param = findParam(params_, prepared_.placeholders[i]);
        const ParamType declared = param ? param->declaredType : ParamType::Unknown;
        QVariantList values;
        values.reserve(batch.rows.size());
        if (columns[i] >= 0) {
            for (const QVector<Variant>& row : batch.rows) values << driverValue(declared, row[columns[i]], engine);
        } else {
            const QVariant value = driverValue(declared, param ? param->value : Variant(), engine);
            for (int row = 0; row < batch.rows.size(); ++row) values << value;
        }
        q.bindValue(i, values);
    }
}

void Query::bindParams(QSqlQuery& q) const {
    bindRow(q, QVector<int>(prepared_.placeholders.size(), -1), BatchRows(), 0);
}

void Query::execSql() {
    QSqlQuery& q = prepared(Connection::Access::Run, statementMode());
    bindParams(q);
    run(q, Connection::Access::Run);
    q.finish();
}

ResultSet Query::open() {
    RowReader reader = read();
    ResultSet result;
    QVector<Variant> row;
    while (reader.next(row)) result.rows.append(std::move(row));
    result.fields = reader.fields();
    return result;
}

RowReader Query::read() {
    QSqlQuery& q = prepared(Connection::Access::Read, statementMode());
    bindParams(q);
    run(q, Connection::Access::Read);
    return RowReader(*this, prepared_.statement.lock());
}

RowReader::RowReader(const Query& query, const std::shared_ptr<QSqlQuery>& statement)
    : query_(&query), statement_(statement) {
    QSqlQuery& q = *statement;
    const Engine engine = query.connection_->engine();
    const QSqlRecord record = q.record();
    const int columns = record.count();
    resolved_.fill(true, columns);
    padded_.fill(false, columns);
    const QHash<QString, QString>& annotations = query.prepared_.columnTypes;
    sqlite3_stmt* stmt = engine == Engine::Sqlite ? sqliteStatement(q) : nullptr;
    fields_.resize(columns);
    for (int i = 0; i < columns; ++i) {
        FieldDef& f = fields_[i];
        f.name = record.fieldName(i);
        if (engine == Engine::Oracle) {
            f.driverType = oracleColumnType(record.field(i));
            padded_[i] = record.field(i).typeID() == kOracleFixedChar;
        } else if (annotations.contains(f.name.toUpper())) {
            f.driverType = columnTypeFromDeclaration(annotations.value(f.name.toUpper()));
        } else if (const char* decl = stmt ? sqlite3_column_decltype(stmt, i) : nullptr) {
            f.driverType = columnTypeFromDeclaration(QString::fromUtf8(decl));
        } else {
            resolved_[i] = false;
            f.driverType = ColumnType{DataType::WideString, 0, 0, 0};
        }
        f.type = resolved_[i] ? query.connection_->typeMapping().map(f.driverType) : f.driverType;
    }
}

RowReader::RowReader(RowReader&& other) noexcept
    : query_(other.query_),
      statement_(std::exchange(other.statement_, {})),
      fields_(std::move(other.fields_)),
      resolved_(std::move(other.resolved_)),
      padded_(std::move(other.padded_)),
      failure_(std::move(other.failure_)),
      done_(std::exchange(other.done_, true)) {}

RowReader::~RowReader() { finish(); }

void RowReader::finish() {
    done_ = true;
    if (const std::shared_ptr<QSqlQuery> q = std::exchange(statement_, {}).lock()) q->finish();
}

bool RowReader::next(QVector<Variant>& row) {
    if (failure_) throw *failure_;
    if (done_) return false;
    const std::shared_ptr<QSqlQuery> q = statement_.lock();
    if (!q) {
        // The connection closed, or the query was made anew, under the reader.
        failure_ = DatabaseError(QStringLiteral("A leitura dos registros foi interrompida antes do fim."));
        throw *failure_;
    }
    if (!q->next()) {
        const QSqlError error = q->lastError();
        finish();
        if (!error.isValid()) return false;
        failure_ = query_->failure(Connection::Access::Read, error);
        throw *failure_;
    }
    const int columns = int(fields_.size());
    row = QVector<Variant>(columns);
    for (int i = 0; i < columns; ++i) {
        const QVariant raw = padded_[i] && !q->isNull(i) ? withoutPadding(q->value(i)) : q->value(i);
        if (!resolved_[i] && !raw.isNull()) {
            fields_[i].driverType = inferredColumnType(raw);
            fields_[i].type = query_->connection_->typeMapping().map(fields_[i].driverType);
            resolved_[i] = true;
        }
        row[i] = toVariant(raw, fields_[i].type);
    }
    return true;
}

void Query::execBatch(const BatchRows& batch) {
    if (batch.rows.isEmpty()) return;
    const QVector<int> columns = batchColumns(toPositional(text()).names, batch);
    Transaction transaction(*connection_);
    QSqlQuery& q = prepared(Connection::Access::Run, CommitMode::InTransaction);
    if (columns.isEmpty() || !q.driver()->hasFeature(QSqlDriver::BatchOperations)) {
        // A statement without batch values cannot go as an array, and a
        // driver without array execution (SQLite) runs a row at a time.
        for (int row = 0; row < batch.rows.size(); ++row) {
            bindRow(q, columns, batch, row);
            run(q, Connection::Access::Run);
        }
    } else {
        bindColumns(q, columns, batch);
        if (!q.execBatch()) throw failure(Connection::Access::Run, q.lastError());
    }
    q.finish();
    transaction.commit();
}

QVector<RejectedRow> Query::execBatchSkippingFailures(const BatchRows& batch) {
    try {
        execBatch(batch);
        return {};
    } catch (const DatabaseError&) {
        // Undone as a whole: run again row by row, each failure undone alone.
    }
    const QVector<int> columns = batchColumns(toPositional(text()).names, batch);
    Transaction transaction(*connection_);
    QSqlQuery& q = prepared(Connection::Access::Run, CommitMode::InTransaction);
    QVector<RejectedRow> rejected;
    for (int row = 0; row < batch.rows.size(); ++row) {
        bindRow(q, columns, batch, row);
        if (!q.exec()) rejected.append(RejectedRow{row, databaseErrorText(q.lastError())});
    }
    q.finish();
    transaction.commit();
    return rejected;
}

}  // namespace ph
