#pragma once

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace ph {
class Connection;
}

namespace ph::test {

// A result column described as Qt's Oracle driver describes it: a NUMBER is a
// double whose length is the precision and whose precision is the scale, a
// DATE a date-time, a VARCHAR2 or CHAR a string of its size, a CLOB a byte
// array (its values come as text); the field's type id is Oracle's (SQLT_*).
struct OracleColumn {
    QString name;
    QMetaType::Type type = QMetaType::QString;
    int length = 0;
    int precision = 0;
    int oracleType = 0;

    static OracleColumn number(const QString& name, int precision, int scale);
    static OracleColumn date(const QString& name);
    static OracleColumn varchar2(const QString& name, int size);
    static OracleColumn fixedChar(const QString& name, int size);
    static OracleColumn clob(const QString& name);
};

// What the statements whose text contains `match` (without regard to case)
// return, or the database error they raise instead.
struct ScriptedResult {
    QString match;
    QVector<OracleColumn> columns;
    QVector<QVariantList> rows;
    QString error;  // "ORA-nnnnn: ...": the execution fails with it

    // The session's answer to the language check after its set-up: the day
    // it read from the text '25/03/2026', the text it wrote for 0.5 and its
    // date format; the defaults are those of the settings the host's package
    // sets.
    static ScriptedResult sessionLanguage(const QDate& dayRead = QDate(2026, 3, 25),
                                          const QString& numberWritten = QStringLiteral("0,5"),
                                          const QString& dateFormat = QStringLiteral("DD/MM/RRRR"));
};

// One execution as the driver received it.
struct RecordedExecution {
    QString text;  // the text the driver prepared
    QVariantList values;  // one per placeholder; in an array execution, each a list
    bool arrayBound = false;
    bool inTransaction = false;  // the commit mode the statement took when it was made
};

// Everything the Oracle path asked of the driver, and what a test scripted.
struct DriverRecording {
    // Script
    bool batchOperations = true;  // whether the driver offers array execution
    QString openError;  // "ORA-nnnnn: ...": the connect fails with it
    QVector<ScriptedResult> results;

    // Record
    int opens = 0;
    QString database;
    QString user;
    QString password;
    QString connectOptions;
    QStringList prepared;
    QVector<RecordedExecution> executions;
    QStringList transactions;  // "begin", "commit", "rollback", in order

    // The executions whose text contains `match`, without regard to case.
    QVector<RecordedExecution> executionsOf(const QString& match) const;
    // The placeholders of a prepared text, as Oracle counts them: quoted
    // text and comments left alone.
    static int placeholderCount(const QString& text);
};

// While it lives, the name of Qt's Oracle driver ("QOCI") opens a driver that
// behaves as that one does to its caller (features, field shapes, commit mode
// taken when a statement object is made, errors with Oracle's number as the
// code, an array execution's result read from the statement's last error, no
// record once the statement is inactive), refuses what Oracle refuses (a
// number of bound values other than the placeholders': ORA-01008 or
// ORA-01036; an array execution whose values are not lists of one length)
// and records what it is asked.
class RecordingOracleDriver {
public:
    RecordingOracleDriver();
    ~RecordingOracleDriver();
    RecordingOracleDriver(const RecordingOracleDriver&) = delete;
    RecordingOracleDriver& operator=(const RecordingOracleDriver&) = delete;

    DriverRecording& recording() { return *recording_; }
    // Points a connection at the service PRODUCAO with the account VORTA
    // (password "segredo"); the caller opens it.
    static void configure(Connection& connection);

private:
    std::shared_ptr<DriverRecording> recording_;
};

}  // namespace ph::test
