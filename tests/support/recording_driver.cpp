#include "support/recording_driver.h"

#include "platform/data/connection.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlDriverCreatorBase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

namespace ph::test {

namespace {

const QString kOracleDriverName = QStringLiteral("QOCI");

QSqlError oracleError(const QString& driverText, const QString& oraMessage, QSqlError::ErrorType type) {
    const QString code = oraMessage.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('-'), 1);
    return QSqlError(driverText, oraMessage, type, code);
}

class RecordingDriver;

class RecordingResult : public QSqlResult {
public:
    RecordingResult(const QSqlDriver* driver, std::shared_ptr<DriverRecording> recording, bool inTransaction)
        : QSqlResult(driver), recording_(std::move(recording)), inTransaction_(inTransaction) {}

protected:
    QVariant data(int i) override { return rows_.value(at()).value(i); }
    bool isNull(int i) override { return data(i).isNull(); }
    bool reset(const QString& query) override { return prepare(query) && exec(); }

    bool prepare(const QString& query) override {
        text_ = query;
        recording_->prepared << query;
        return true;
    }

    bool exec() override { return run(RecordedExecution{text_, boundValues(), false, inTransaction_}); }

    bool execBatch(bool arrayBind) override {
        if (!recording_->batchOperations) return QSqlResult::execBatch(arrayBind);
        return run(RecordedExecution{text_, boundValues(), true, inTransaction_});
    }

    bool fetch(int i) override {
        if (i < 0 || i >= rows_.size()) return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(int(rows_.size()) - 1); }
    int size() override { return -1; }  // the Oracle driver cannot tell a result's size
    int numRowsAffected() override { return 0; }

    QSqlRecord record() const override {
        QSqlRecord record;
        for (const OracleColumn& c : columns_) {
            QSqlField field(c.name, QMetaType(c.type));
            field.setLength(c.length);
            field.setPrecision(c.precision);
            record.append(field);
        }
        return record;
    }

private:
    bool run(RecordedExecution execution) {
        recording_->executions.append(execution);
        rows_.clear();
        columns_.clear();
        setAt(QSql::BeforeFirstRow);
        for (const ScriptedResult& s : recording_->results) {
            if (!execution.text.contains(s.match, Qt::CaseInsensitive)) continue;
            if (!s.error.isEmpty()) {
                setLastError(oracleError(QStringLiteral("Unable to execute statement"), s.error,
                                         QSqlError::StatementError));
                return false;
            }
            columns_ = s.columns;
            rows_ = s.rows;
            break;
        }
        setSelect(!columns_.isEmpty());
        setActive(true);
        return true;
    }

    std::shared_ptr<DriverRecording> recording_;
    bool inTransaction_;
    QString text_;
    QVector<OracleColumn> columns_;
    QVector<QVariantList> rows_;
};

class RecordingDriver : public QSqlDriver {
public:
    explicit RecordingDriver(std::shared_ptr<DriverRecording> recording) : recording_(std::move(recording)) {}

    bool hasFeature(DriverFeature feature) const override {
        switch (feature) {
        case Transactions:
        case BLOB:
        case Unicode:
        case PreparedQueries:
        case NamedPlaceholders:
        case LastInsertId:
        case LowPrecisionNumbers:
            return true;
        case BatchOperations:
            return recording_->batchOperations;
        default:
            return false;
        }
    }

    bool open(const QString& db, const QString& user, const QString& password, const QString&, int,
              const QString& options) override {
        DriverRecording& r = *recording_;
        ++r.opens;
        r.database = db;
        r.user = user;
        r.password = password;
        r.connectOptions = options;
        if (!r.openError.isEmpty()) {
            setLastError(oracleError(QStringLiteral("Unable to logon"), r.openError, QSqlError::ConnectionError));
            setOpenError(true);
            return false;
        }
        setOpen(true);
        setOpenError(false);
        return true;
    }

    void close() override {
        setOpen(false);
        setOpenError(false);
    }

    QSqlResult* createResult() const override { return new RecordingResult(this, recording_, inTransaction_); }

    bool beginTransaction() override { return transaction(QStringLiteral("begin"), true); }
    bool commitTransaction() override { return transaction(QStringLiteral("commit"), false); }
    bool rollbackTransaction() override { return transaction(QStringLiteral("rollback"), false); }

private:
    bool transaction(const QString& event, bool inTransaction) {
        recording_->transactions << event;
        inTransaction_ = inTransaction;
        return true;
    }

    std::shared_ptr<DriverRecording> recording_;
    bool inTransaction_ = false;
};

class RecordingDriverCreator : public QSqlDriverCreatorBase {
public:
    explicit RecordingDriverCreator(std::shared_ptr<DriverRecording> recording) : recording_(std::move(recording)) {}
    QSqlDriver* createObject() const override { return new RecordingDriver(recording_); }

private:
    std::shared_ptr<DriverRecording> recording_;
};

}  // namespace

OracleColumn OracleColumn::number(const QString& name, int precision, int scale) {
    return OracleColumn{name, QMetaType::Double, precision, scale};
}

OracleColumn OracleColumn::date(const QString& name) { return OracleColumn{name, QMetaType::QDateTime, 0, 0}; }

OracleColumn OracleColumn::varchar2(const QString& name, int size) {
    return OracleColumn{name, QMetaType::QString, size, 0};
}

ScriptedResult ScriptedResult::sessionLanguage(const QString& numericCharacters, const QString& dateFormat) {
    return {QStringLiteral("NLS_SESSION_PARAMETERS"),
            {OracleColumn::varchar2(QStringLiteral("NUMERIC_CHARACTERS"), 64),
             OracleColumn::varchar2(QStringLiteral("DATE_FORMAT"), 64)},
            {{numericCharacters, dateFormat}},
            {}};
}

QVector<RecordedExecution> DriverRecording::executionsOf(const QString& match) const {
    QVector<RecordedExecution> found;
    for (const RecordedExecution& e : executions)
        if (e.text.contains(match, Qt::CaseInsensitive)) found << e;
    return found;
}

int DriverRecording::placeholderCount(const QString& text) {
    int count = 0;
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(':') && i + 1 < text.size() &&
                   (text[i + 1].isLetterOrNumber() || text[i + 1] == QLatin1Char('_'))) {
            ++count;
        }
    }
    return count;
}

RecordingOracleDriver::RecordingOracleDriver() : recording_(std::make_shared<DriverRecording>()) {
    QSqlDatabase::registerSqlDriver(kOracleDriverName, new RecordingDriverCreator(recording_));
}

void RecordingOracleDriver::configure(Connection& connection) {
    connection.setDatabase(QStringLiteral("PRODUCAO"));
    connection.setUserName(QStringLiteral("VORTA"));
    connection.setPassword(QStringLiteral("segredo"));
}

RecordingOracleDriver::~RecordingOracleDriver() { QSqlDatabase::registerSqlDriver(kOracleDriverName, nullptr); }

}  // namespace ph::test
