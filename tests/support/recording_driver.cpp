/*
 * Plays the part of Qt's Oracle driver for tests, answering statements from a script and recording
 * what it is asked. RecordingOracleDriver registers a creator under the driver's name; the creator
 * makes a RecordingDriver for a connection, and that makes a RecordingResult for a statement. They
 * share one DriverRecording, through which a test both writes the script and reads the record. An
 * execution is recorded first, then its bound values are checked, and only then is the script
 * searched for an answer.
 */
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

// Oracle's type codes (SQLT_*), which Qt's driver puts in a field's type id.
enum OracleTypeCode { SqltChr = 1, SqltNum = 2, SqltDat = 12, SqltAfc = 96, SqltClob = 112 };

// An error as Qt's Oracle driver builds it: its own words, Oracle's message
// as the client library gives it (line break included) and Oracle's error
// number as the code ("942").
QSqlError oracleError(const QString& driverText, const QString& oraMessage, QSqlError::ErrorType type) {
    // For "ORA-00942: table or view does not exist" the part before the colon is "ORA-00942", the
    // part after its dash "00942", and toInt() drops the zeros: 942. A text of another shape gives
    // 0.
    const int number = oraMessage.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('-'), 1).toInt();
    return QSqlError(driverText, oraMessage + QLatin1Char('\n'), type, QString::number(number));
}

// Qt's Oracle driver takes an array execution's row count from its first
// value and reads as many from every other: anything but lists of one
// length would send rows that were never bound.
bool equalLengthLists(const QVariantList& values) {
    // Here -1 means that no list was seen yet. Lists of 2 and 2 pass, 2 and 3 fail. No values at
    // all leave -1 and empty lists leave 0, and the last line refuses both.
    qsizetype rows = -1;
    for (const QVariant& v : values) {
        // The type must be QVariantList itself; a QStringList is refused although toList() could
        // convert it.
        if (v.metaType().id() != QMetaType::QVariantList) return false;
        const qsizetype n = v.toList().size();
        if (rows >= 0 && n != rows) return false;
        rows = n;
    }
    return rows > 0;
}

class RecordingDriver;

// One statement, with its text, its cursor and its own copy of the scripted rows. The transaction
// flag is copied at construction, so a statement made before beginTransaction() records false even
// when it runs after it.
class RecordingResult : public QSqlResult {
public:
    RecordingResult(const QSqlDriver* driver, std::shared_ptr<DriverRecording> recording, bool inTransaction)
        : QSqlResult(driver), recording_(std::move(recording)), inTransaction_(inTransaction) {}

protected:
    // value() gives a default for an index out of range, so a position before the first row, or a
    // scripted row shorter than its columns, reads as null.
    QVariant data(int i) override { return rows_.value(at()).value(i); }
    bool isNull(int i) override { return data(i).isNull(); }
    // Qt comes here for a query executed straight from its text; going through prepare() and
    // exec() records it like a prepared one.
    bool reset(const QString& query) override { return prepare(query) && exec(); }

    // Preparing succeeds whatever the text is; a scripted error shows only at execution.
    bool prepare(const QString& query) override {
        text_ = query;
        recording_->prepared << query;
        return true;
    }

    // The bind check comes before run(), so a statement with the wrong number of values fails with
    // that error even if the script has an answer for it.
    bool exec() override {
        const RecordedExecution execution = record(false);
        return bindsEveryPlaceholder(execution, QStringLiteral("Unable to bind value"),
                                     QStringLiteral("Unable to execute statement")) &&
               run(execution, QStringLiteral("Unable to execute statement"));
    }

    bool execBatch(bool arrayBind) override {
        // Without array execution the base class binds one row after the other and calls exec()
        // for each, so a batch of three rows is recorded as three executions with arrayBound
        // false.
        if (!recording_->batchOperations) return QSqlResult::execBatch(arrayBind);
        const RecordedExecution execution = record(true);
        // The list check has to come first, because the placeholder check counts only the lists,
        // not what is in them.
        if (!equalLengthLists(execution.values))
            setLastError(QSqlError(QStringLiteral("Unable to execute batch statement"),
                                   QStringLiteral("the values of an array execution must be lists of one length"),
                                   QSqlError::StatementError));
        else if (bindsEveryPlaceholder(execution, QStringLiteral("Unable to bind column for batch execute"),
                                       QStringLiteral("Unable to execute batch statement")))
            run(execution, QStringLiteral("Unable to execute batch statement"));
        resetBindCount();
        // As Qt's Oracle driver reports it: from whatever error the statement holds.
        return lastError().type() == QSqlError::NoError;
    }

    bool fetch(int i) override {
        // fetchLast() on an empty result asks for row -1, which is refused here like a row past
        // the end; the position stays where it was.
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
        if (!isActive() || !isSelect()) return record;
        for (const OracleColumn& c : columns_) {
            QSqlField field(c.name, QMetaType(c.type));
            field.setLength(c.length);
            field.setPrecision(c.precision);
            field.setSqlType(c.oracleType);
            record.append(field);
        }
        return record;
    }

private:
    // Adds the execution before its outcome is known, so refused and failing statements are in the
    // record too. The caller gets a copy, which later additions to the list cannot invalidate.
    RecordedExecution record(bool arrayBound) {
        const RecordedExecution execution{text_, boundValues(), arrayBound, inTransaction_};
        recording_->executions.append(execution);
        return execution;
    }

    // Oracle binds by position: a value past the last placeholder has no
    // place (the bind fails), a placeholder without one fails the execution.
    bool bindsEveryPlaceholder(const RecordedExecution& execution, const QString& bindWords, const QString& runWords) {
        // With two placeholders, three values give ORA-01036, one gives ORA-01008, and two pass.
        const int placeholders = DriverRecording::placeholderCount(execution.text);
        if (execution.values.size() > placeholders)
            setLastError(oracleError(bindWords, QStringLiteral("ORA-01036: illegal variable name/number"),
                                     QSqlError::StatementError));
        else if (execution.values.size() < placeholders)
            setLastError(
                oracleError(runWords, QStringLiteral("ORA-01008: not all variables bound"), QSqlError::StatementError));
        return execution.values.size() == placeholders;
    }

    // A failed execution leaves the statement as it was, but for its error.
    bool run(const RecordedExecution& execution, const QString& driverWords) {
        const ScriptedResult* scripted = nullptr;
        // The first entry whose match occurs in the text wins, so a narrow match must stand before
        // a broader one in the script.
        for (const ScriptedResult& s : recording_->results)
            if (!scripted && execution.text.contains(s.match, Qt::CaseInsensitive)) scripted = &s;
        if (scripted && !scripted->error.isEmpty()) {
            setLastError(oracleError(driverWords, scripted->error, QSqlError::StatementError));
            return false;
        }
        // A statement without an entry succeeds with no columns and no rows. The script's data is
        // copied, so changing the script later does not touch a result being read.
        columns_ = scripted ? scripted->columns : QVector<OracleColumn>();
        rows_ = scripted ? scripted->rows : QVector<QVariantList>();
        setAt(QSql::BeforeFirstRow);
        // The columns alone decide whether this is a select. Scripted rows without columns could
        // not be read, as QSqlQuery::next() refuses a statement that is no select.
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

    // Because NamedPlaceholders is offered, Qt rewrites question marks as named placeholders
    // before it calls prepare(), so placeholderCount() needs to look for colons only.
    bool hasFeature(DriverFeature feature) const override {
        switch (feature) {
        case Transactions:
        case BLOB:
        case Unicode:
        case PreparedQueries:
        case NamedPlaceholders:
        case LastInsertId:
        case LowPrecisionNumbers: return true;
        // Read from the script at each question, so a test can switch array execution off after
        // the connection is open.
        case BatchOperations: return recording_->batchOperations;
        default: return false;
        }
    }

    bool open(const QString& db, const QString& user, const QString& password, const QString&, int,
              const QString& options) override {
        // The attempt and its account are noted before the scripted failure, so a refused connect
        // can be checked as well. A later connect overwrites the account, while opens goes on
        // counting.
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
    // Begin, commit and rollback all succeed; the changed flag reaches only the statements created
    // afterwards.
    bool transaction(const QString& event, bool inTransaction) {
        recording_->transactions << event;
        inTransaction_ = inTransaction;
        return true;
    }

    std::shared_ptr<DriverRecording> recording_;
    bool inTransaction_ = false;
};

// Qt asks this factory for a driver for each connection made under the name. All its drivers get
// the same recording, so the statements of several connections stand in one list, in the order
// they ran.
class RecordingDriverCreator : public QSqlDriverCreatorBase {
public:
    explicit RecordingDriverCreator(std::shared_ptr<DriverRecording> recording) : recording_(std::move(recording)) {}
    QSqlDriver* createObject() const override { return new RecordingDriver(recording_); }

private:
    std::shared_ptr<DriverRecording> recording_;
};

}  // namespace

// For NUMBER(10,2) the length becomes 10 and the field named precision becomes 2, the scale.
OracleColumn OracleColumn::number(const QString& name, int precision, int scale) {
    return OracleColumn{name, QMetaType::Double, precision, scale, SqltNum};
}

OracleColumn OracleColumn::date(const QString& name) { return OracleColumn{name, QMetaType::QDateTime, 0, 0, SqltDat}; }

OracleColumn OracleColumn::varchar2(const QString& name, int size) {
    return OracleColumn{name, QMetaType::QString, size, 0, SqltChr};
}

OracleColumn OracleColumn::fixedChar(const QString& name, int size) {
    return OracleColumn{name, QMetaType::QString, size, 0, SqltAfc};
}

OracleColumn OracleColumn::clob(const QString& name) {
    return OracleColumn{name, QMetaType::QByteArray, 0, 0, SqltClob};
}

// The match is the quoted date text that the language check contains. The entry answers with one
// row of three values, and its empty error lets the execution succeed. Passing another day, number
// or format plays a session with different language settings.
ScriptedResult ScriptedResult::sessionLanguage(const QDate& dayRead, const QString& numberWritten,
                                               const QString& dateFormat) {
    // The session's time zone is UTC, so the driver gives a DATE at that offset.
    return {
        QStringLiteral("'25/03/2026'"),
        {OracleColumn::date(QStringLiteral("DATA_LIDA")), OracleColumn::varchar2(QStringLiteral("NUMERO_ESCRITO"), 64),
         OracleColumn::varchar2(QStringLiteral("FORMATO_DATA"), 64)},
        {{QDateTime(dayRead, QTime(0, 0), Qt::UTC), numberWritten, dateFormat}},
        {}};
}

QVector<RecordedExecution> DriverRecording::executionsOf(const QString& match) const {
    QVector<RecordedExecution> found;
    for (const RecordedExecution& e : executions)
        if (e.text.contains(match, Qt::CaseInsensitive)) found << e;
    return found;
}

// Each occurrence counts, so "A = :X OR B = :X" gives 2, and ":X || ':Y'" gives 1 because the
// second stands in quotes.
int DriverRecording::placeholderCount(const QString& text) {
    int count = 0;
    for (qsizetype i = 0; i >= 0 && i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // This moves to the closing quote and the loop's step goes past it. A doubled quote,
            // as in 'it''s', reads as two literals side by side, which gives the same count.
            i = text.indexOf(c, i + 1);
        } else if (text.mid(i, 2) == QLatin1String("--")) {
            i = text.indexOf(QLatin1Char('\n'), i);
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? end : end + 1;
        } else if (c == QLatin1Char(':') && i + 1 < text.size() &&
                   (text[i + 1].isLetterOrNumber() || text[i + 1] == QLatin1Char('_'))) {
            // The character after the colon had to be a letter, a digit or an underscore, so the
            // colon of := is not counted.
            ++count;
        }
    }
    return count;
}

// Qt takes ownership of the creator and drops an earlier one of the same name. Two of these
// objects must not live at once: the second would take over the name, and whichever dies first
// would remove it for both.
RecordingOracleDriver::RecordingOracleDriver() : recording_(std::make_shared<DriverRecording>()) {
    QSqlDatabase::registerSqlDriver(kOracleDriverName, new RecordingDriverCreator(recording_));
}

void RecordingOracleDriver::configure(Connection& connection) {
    connection.setDatabase(QStringLiteral("PRODUCAO"));
    connection.setUserName(QStringLiteral("VORTA"));
    connection.setPassword(QStringLiteral("segredo"));
}

// Registering a null creator removes the name and deletes the creator. Drivers already made hold
// their own share of the recording, so it outlives this object as long as they need it.
RecordingOracleDriver::~RecordingOracleDriver() { QSqlDatabase::registerSqlDriver(kOracleDriverName, nullptr); }

}  // namespace ph::test
