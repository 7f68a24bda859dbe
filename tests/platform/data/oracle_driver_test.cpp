/*
 * Runs connections and queries against a recording driver that stands in for Oracle, then checks
 * what reached it: connect options, statement texts, bound values and transaction steps. A test
 * scripts answers or errors in the recording, works through ph::Connection and ph::Query, and
 * reads the recorded executions afterwards. The fixture only configures the connection, so a
 * query's first run opens it. Two tests use QSqlQuery directly to check the recording driver
 * itself. The last two check how days and date-times are bound when local clocks skip or repeat an
 * hour.
 */
#include "platform/data/connection.h"
#include "platform/data/oracle_options.h"
#include "platform/data/query.h"
#include "platform/errors.h"
#include "support/recording_driver.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>

namespace {

using ph::BatchRows;
using ph::Query;
using ph::Variant;
using ph::test::DriverRecording;
using ph::test::OracleColumn;
using ph::test::RecordedExecution;

// The placeholders fix the order of the bound values that the tests index: 0 is CHAVE, 1 is
// HABILITACAO and 2 is QTDE.
const QString kInsert = QStringLiteral(
    "INSERT INTO VORTA.CLAUSULA_IN ( CHAVE , CARACTER, NUMERO)\nVALUES ( :CHAVE , :HABILITACAO, :QTDE )");

// A connection to an Oracle service through the recording driver.
struct OracleConnection : ::testing::Test {
    // Declared first because the reference below is taken from it, and because members are
    // destroyed in reverse order: the connection goes before the driver it was configured with.
    ph::test::RecordingOracleDriver driver;
    DriverRecording& recording = driver.recording();
    ph::Connection connection{QStringLiteral("OracleConnection")};

    // Leaves the connection closed, so the tests of refused settings can expect a count of 0
    // opens.
    void SetUp() override { driver.configure(connection); }

    // The legend insert of key 6 with a quantity of 1 set on the query; the
    // rows: one per code.
    static BatchRows legendRows(Query& q, const QStringList& codes) {
        q.setSql(kInsert);
        q.declareParam(QStringLiteral("CHAVE"), ph::ParamType::Integer);
        q.setParam(QStringLiteral("CHAVE"), 6);
        q.setParam(QStringLiteral("QTDE"), 1.0);
        // The batch names only HABILITACAO; CHAVE and QTDE keep the single values set above, which
        // apply to every row. Codes A and B thus give the rows (6, A, 1) and (6, B, 1).
        BatchRows rows{{QStringLiteral("HABILITACAO")}, {}};
        for (const QString& code : codes) rows.rows.append({Variant(code)});
        return rows;
    }

    void insertCodes(Query& q, const QStringList& codes) { q.execBatch(legendRows(q, codes)); }
};

TEST_F(OracleConnection, OpensWithTheAccountAndThePrefetchInTheConnectOptions) {
    // Without the parameter 500 rows are asked for, and blanks around a number are dropped, so " 1
    // " gives 1.
    const struct {
        const char* setting;  // nullptr: no PREFETCH ROWS parameter
        const char* options;
    } cases[] = {
        {nullptr, "OCI_ATTR_PREFETCH_ROWS=500;OCI_ATTR_PREFETCH_MEMORY=0"},
        {"200", "OCI_ATTR_PREFETCH_ROWS=200;OCI_ATTR_PREFETCH_MEMORY=0"},
        {" 1 ", "OCI_ATTR_PREFETCH_ROWS=1;OCI_ATTR_PREFETCH_MEMORY=0"},
    };
    for (const auto& c : cases) {
        // A parameter stays set on the connection, so the case without one has to come first:
        // after "200" the default could no longer be seen.
        if (c.setting) connection.setParam(QLatin1String(ph::kPrefetchRowsParam), QLatin1String(c.setting));
        connection.open();
        EXPECT_EQ(recording.connectOptions, QLatin1String(c.options)) << (c.setting ? c.setting : "default");
        EXPECT_EQ(recording.database, QStringLiteral("PRODUCAO"));
        EXPECT_EQ(recording.user, QStringLiteral("VORTA"));
        EXPECT_EQ(recording.password, QStringLiteral("segredo"));
        // The options are handed over when connecting, so each case needs a fresh open.
        connection.close();
    }
}

TEST_F(OracleConnection, APrefetchThatIsNotAWholeNumberInRangeIsRefusedBeforeConnecting) {
    // Zero and negative numbers are too small, 100001 is too large, and "2,5" is a number but not
    // a whole one.
    for (const char* bad : {"0", "-5", "abc", "100001", "2,5"}) {
        connection.setParam(QLatin1String(ph::kPrefetchRowsParam), QLatin1String(bad));
        try {
            connection.open();
            // Records the failure without leaving the test, so the remaining values are still
            // tried.
            ADD_FAILURE() << bad << " was accepted";
        } catch (const ph::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("PREFETCH ROWS"))) << e.what();
        }
        EXPECT_FALSE(connection.isConnected()) << bad;
    }
    // Counted over all the values: each was refused before the driver was asked to open anything.
    EXPECT_EQ(recording.opens, 0);
}

TEST_F(OracleConnection, AnEmptyUserOrPasswordIsRefusedBeforeConnecting) {
    const struct {
        const char* user;
        // The last pair holds only blanks and a tab, which count as empty too.
        const char* password;
    } cases[] = {{"", ""}, {"VORTA", ""}, {"", "segredo"}, {"  ", "\t"}};
    for (const auto& c : cases) {
        connection.setUserName(QString::fromLatin1(c.user));
        connection.setPassword(QString::fromLatin1(c.password));
        try {
            connection.open();
            ADD_FAILURE() << "'" << c.user << "'/'" << c.password << "' was accepted";
        } catch (const ph::DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("usuário e a senha"))) << e.what();
        }
        EXPECT_FALSE(connection.isConnected());
    }
    EXPECT_EQ(recording.opens, 0);
}

TEST_F(OracleConnection, ARefusedLogonRaisesOraclesMessage) {
    // Makes the driver refuse the open with this text, which the message must then carry unchanged
    // at its end.
    recording.openError = QStringLiteral("ORA-01017: invalid username/password; logon denied");
    try {
        connection.open();
        FAIL() << "the refused logon must fail the connect";
    } catch (const ph::DatabaseError& e) {
        // What the library was doing and which database, then Oracle's words.
        EXPECT_EQ(e.message(),
                  QStringLiteral("Não foi possível abrir o banco de dados \"PRODUCAO\": ") + recording.openError);
    }
    EXPECT_FALSE(connection.isConnected());
}

TEST_F(OracleConnection, AStatementOracleRefusesRaisesOraclesMessage) {
    // A scripted answer: the text to look for in a statement, then its columns, its rows and an
    // error. With an error given, the execution fails, so columns and rows stay empty.
    recording.results.append(
        {QStringLiteral("VORTA.CLAUSULA_IN"), {}, {}, QStringLiteral("ORA-00942: table or view does not exist")});
    Query q(connection);
    q.setSql(QStringLiteral("DELETE VORTA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.setParam(QStringLiteral("Chave"), 2);
    try {
        q.execSql();
        FAIL() << "the refused statement must raise";
    } catch (const ph::DatabaseError& e) {
        // Only the two ends of the message are checked: what failed at the start, and the database
        // with Oracle's words at the end.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível"))) << e.what();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("\"PRODUCAO\": ORA-00942: table or view does not exist")))
            << e.what();
    }
}

TEST_F(OracleConnection, ABatchIsOneArrayExecutionMadeAndRunInsideOneTransaction) {
    Query q(connection);
    // A run before the batch leaves a statement made outside any transaction.
    q.setSql(kInsert);
    // CHAVE and QTDE are left unset and the run still succeeds. The recording driver refuses a
    // placeholder without a value, so the query must bind these two as well.
    q.setParam(QStringLiteral("HABILITACAO"), QStringLiteral("X"));
    q.execSql();
    insertCodes(q, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});

    // The single run adds no step here, so the one begin and commit belong to the batch.
    EXPECT_EQ(recording.transactions, (QStringList{QStringLiteral("begin"), QStringLiteral("commit")}));
    const QVector<RecordedExecution> runs = recording.executionsOf(QStringLiteral("INSERT INTO"));
    // One single run and one batch: three codes sent row by row would make four executions.
    ASSERT_EQ(runs.size(), 2);
    const RecordedExecution& batch = runs.last();
    EXPECT_TRUE(batch.arrayBound);
    EXPECT_TRUE(batch.inTransaction) << "the statement would commit each row on its own";
    ASSERT_EQ(batch.values.size(), 3);
    // An array execution needs a list of the same length for every placeholder, so the single
    // values of CHAVE and QTDE are repeated once per row.
    EXPECT_EQ(batch.values[0].toList(), (QVariantList{6LL, 6LL, 6LL}));
    EXPECT_EQ(batch.values[1].toList(), (QVariantList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(batch.values[2].toList(), (QVariantList{1.0, 1.0, 1.0}));
}

TEST_F(OracleConnection, AStatementRunAfterABatchCommitsOnItsOwnAgain) {
    Query q(connection);
    insertCodes(q, {QStringLiteral("A")});
    // CHAVE and QTDE still hold the values set for the batch, so this one value completes the row.
    q.setParam(QStringLiteral("HABILITACAO"), QStringLiteral("B"));
    q.execSql();
    const QVector<RecordedExecution> runs = recording.executionsOf(QStringLiteral("INSERT INTO"));
    ASSERT_EQ(runs.size(), 2);
    EXPECT_TRUE(runs.first().inTransaction);
    EXPECT_FALSE(runs.last().inTransaction) << "the row would wait for a commit that never comes";
}

TEST_F(OracleConnection, ABatchOracleRefusesIsRolledBackWithOraclesMessage) {
    recording.results.append(
        {QStringLiteral("INSERT INTO"),
         {},
         {},
         QStringLiteral("ORA-12899: value too large for column \"VORTA\".\"CLAUSULA_IN\".\"CARACTER\"")});
    Query q(connection);
    try {
        insertCodes(q, {QStringLiteral("A"), QStringLiteral("B")});
        FAIL() << "the refused batch must raise";
    } catch (const ph::DatabaseError& e) {
        // The colon ties Oracle's words to the text put before them, so the error was not passed
        // on bare.
        EXPECT_TRUE(e.message().contains(QStringLiteral(": ORA-12899"))) << e.what();
    }
    // The transaction must be closed on failure as well; one left open would take in whatever the
    // connection runs next.
    EXPECT_EQ(recording.transactions, (QStringList{QStringLiteral("begin"), QStringLiteral("rollback")}));
}

// The driver keeps a refused execution's error on its statement and reports
// a later array execution from it: the next batch of the same query would be
// rolled back with the old error although the server took it.
TEST_F(OracleConnection, ABatchAfterARefusedOneOnTheSameQueryIsWritten) {
    const QStringList refused{QStringLiteral("A"), QStringLiteral("B")};
    const struct {
        const char* how;
        // Leaves a refused execution on the query's statement. The first way raises; the second
        // raises nothing and returns one rejected row per code, here two.
        std::function<void(Query&)> refuse;
    } cases[] = {
        {"one array execution", [&](Query& q) { EXPECT_THROW(insertCodes(q, refused), ph::DatabaseError); }},
        {"row by row, every row skipped",
         [&](Query& q) { EXPECT_EQ(q.execBatchSkippingFailures(legendRows(q, refused)).size(), refused.size()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Query q(connection);
        // Replaces the whole list, so every insert is refused until it is cleared, including each
        // single run of the row-by-row case.
        recording.results = {
            {QStringLiteral("INSERT INTO"), {}, {}, QStringLiteral("ORA-00001: unique constraint violated")}};
        c.refuse(q);
        // From here the recording accepts inserts again. The steps of the refused batch are
        // dropped as well, so that the comparison below sees only the new batch.
        recording.results.clear();
        recording.transactions.clear();
        EXPECT_NO_THROW(insertCodes(q, {QStringLiteral("C")}));
        EXPECT_EQ(recording.transactions, (QStringList{QStringLiteral("begin"), QStringLiteral("commit")}));
        // The earlier refusal must not push the query into running row by row from then on.
        EXPECT_TRUE(recording.executions.last().arrayBound);
    }
}

// The recording driver refuses what Oracle refuses, with errors shaped as
// Qt's Oracle driver shapes them, so that the tests fail where a plant would.
TEST_F(OracleConnection, TheRecordingDriverRefusesWhatOracleRefuses) {
    recording.results = {
        {QStringLiteral("FROM MISSING"), {}, {}, QStringLiteral("ORA-00942: table or view does not exist")}};
    // Opened by hand because the cases use QSqlQuery on the raw handle, without ph::Query to open
    // the connection.
    connection.open();
    const char* insert = "INSERT INTO T (A, B) VALUES (?, ?)";
    const struct {
        const char* what;
        const char* sql;
        // For a plain run, one value per placeholder. For an array run, each entry is itself a
        // list with one placeholder's values for all rows, so {1, 2} and {3, 4} make the rows (1,
        // 3) and (2, 4).
        QVariantList values;
        bool array;
        bool accepted;
        const char* code;  // Oracle's error number, as the driver gives it
    } cases[] = {
        {"every placeholder bound", insert, {1, 2}, false, true, ""},
        {"a placeholder without a value", insert, {1}, false, false, "1008"},
        {"a value past the placeholders", insert, {1, 2, 3}, false, false, "1036"},
        {"a placeholder inside a comment is none",
         "SELECT A FROM T /* :B */ WHERE A = ?",
         {1, 2},
         false,
         false,
         "1036"},
        {"rows of one length", insert, {QVariantList{1, 2}, QVariantList{3, 4}}, true, true, ""},
        {"rows of two lengths", insert, {QVariantList{1, 2}, QVariantList{3}}, true, false, ""},
        {"one value among rows", insert, {1, QVariantList{3, 4}}, true, false, ""},
        {"a row missing a column", insert, {QVariantList{1, 2}}, true, false, "1008"},
        {"a table Oracle does not know", "SELECT A FROM MISSING", {}, false, false, "942"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QSqlQuery q(connection.handle());
        // Preparing must succeed in every case, even for the unknown table: the refusal comes only
        // on execution.
        ASSERT_TRUE(q.prepare(QLatin1String(c.sql)));
        for (int i = 0; i < c.values.size(); ++i) q.bindValue(i, c.values[i]);
        EXPECT_EQ(c.array ? q.execBatch() : q.exec(), c.accepted);
        EXPECT_EQ(q.lastError().isValid(), !c.accepted);
        // Some refusals carry no Oracle number, such as rows of two lengths; the error is then
        // valid but its code is empty.
        EXPECT_EQ(q.lastError().nativeErrorCode(), QLatin1String(c.code));
        // The code comes without leading zeros while the text pads it to five digits: 942 belongs
        // to ORA-00942 and 1008 to ORA-01008.
        if (*c.code) {
            EXPECT_TRUE(q.lastError().databaseText().startsWith(
                QStringLiteral("ORA-%1: ").arg(QLatin1String(c.code), 5, QLatin1Char('0'))))
                << q.lastError().databaseText().toStdString();
        }
    }
}

TEST_F(OracleConnection, TheRecordingDriverDescribesNoColumnsOnceTheStatementIsInactive) {
    // One column and one row with an empty error, so the statement succeeds.
    recording.results = {{QStringLiteral("FROM DUAL"), {OracleColumn::number(QStringLiteral("N"), 1, 0)}, {{1.0}}, {}}};
    connection.open();
    QSqlQuery q(connection.handle());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT 1 N FROM DUAL")));
    EXPECT_EQ(q.record().count(), 1);
    // Ends the result while the query object lives on. Code that needs the column descriptions
    // must therefore read them before this call.
    q.finish();
    EXPECT_EQ(q.record().count(), 0);
}

TEST_F(OracleConnection, WithoutArrayExecutionABatchRunsOncePerRowInItsTransaction) {
    // The driver now reports that it cannot run arrays, so the batch has to fall back to single
    // executions.
    recording.batchOperations = false;
    Query q(connection);
    insertCodes(q, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});

    const QVector<RecordedExecution> runs = recording.executionsOf(QStringLiteral("INSERT INTO"));
    ASSERT_EQ(runs.size(), 4);
    QStringList codes;
    for (const RecordedExecution& run : runs) {
        EXPECT_FALSE(run.arrayBound);
        // Single executions still share the batch's transaction, so the rows are committed
        // together.
        EXPECT_TRUE(run.inTransaction);
        ASSERT_EQ(run.values.size(), 3);
        // Index 1 is HABILITACAO; collecting it shows that the rows ran in the order they were
        // given.
        codes << run.values[1].toString();
    }
    EXPECT_EQ(codes, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_EQ(recording.transactions, (QStringList{QStringLiteral("begin"), QStringLiteral("commit")}));
}

TEST_F(OracleConnection, ADateColumnKeepsItsWallClockFields) {
    // The driver gives a DATE as a date-time with the client's offset.
    const QDateTime fromDriver(QDate(2024, 3, 31), QTime(2, 30), Qt::OffsetFromUTC, -3 * 3600);
    recording.results.append(
        {QStringLiteral("FROM DUAL"), {OracleColumn::date(QStringLiteral("Data"))}, {{fromDriver}}, {}});
    Query q(connection);
    q.setSql(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    const ph::ResultSet result = q.open();
    ASSERT_EQ(result.rows.size(), 1);
    // Date and time are compared as fields, not as an instant: 02:30 at three hours behind UTC
    // would become 05:30 if it were converted to UTC.
    const QDateTime read = result.rows.first()[0].toDateTime();
    EXPECT_EQ(read.date(), QDate(2024, 3, 31));
    EXPECT_EQ(read.time(), QTime(2, 30));
}

// The driver describes a CLOB as bytes but hands its text over; a CHAR comes
// blank-padded to its size, which the data access layer drops.
TEST_F(OracleConnection, AClobIsReadAsTextAndACharWithoutItsPadding) {
    // Null, yet typed as text. The CLOB's null below is typed as bytes instead, in line with how
    // the driver describes that column, and both must read as null.
    const QVariant nullText(QMetaType(QMetaType::QString));
    recording.results.append(
        {QStringLiteral("FROM VORTA.OBSERVACAO"),
         {OracleColumn::clob(QStringLiteral("TEXTO")), OracleColumn::fixedChar(QStringLiteral("SIGLA"), 5),
          OracleColumn::varchar2(QStringLiteral("NOME"), 10)},
         {{QStringLiteral("Carcaça com contusão"), QStringLiteral("UE   "), QStringLiteral("A  ")},
          {QVariant(QMetaType(QMetaType::QByteArray)), nullText, QStringLiteral(" B")}},
         {}});
    Query q(connection);
    q.setSql(QStringLiteral("SELECT TEXTO, SIGLA, NOME FROM VORTA.OBSERVACAO"));
    const ph::ResultSet result = q.open();
    ASSERT_EQ(result.rows.size(), 2);
    EXPECT_EQ(result.fields[0].type.type, ph::DataType::Memo);
    EXPECT_EQ(result.rows[0][0].toString(), QStringLiteral("Carcaça com contusão"));
    // The column has size 5, so "UE" arrives with three blanks after it.
    EXPECT_EQ(result.rows[0][1].toString(), QStringLiteral("UE"));
    EXPECT_EQ(result.rows[0][2].toString(), QStringLiteral("A  ")) << "a VARCHAR2 keeps its blanks";
    EXPECT_TRUE(result.rows[1][0].isNull());
    // Dropping the padding must not turn a null into an empty text.
    EXPECT_TRUE(result.rows[1][1].isNull());
    EXPECT_EQ(result.rows[1][2].toString(), QStringLiteral(" B"));
}

// Run again under time zones with daylight saving: a day is bound as text,
// whatever the process's or the session's zone.
class DaylightSavingOracleBinds : public OracleConnection {};

TEST_F(DaylightSavingOracleBinds, ADayIsBoundAsDayMonthYearText) {
    const struct {
        QDate day;
        const char* text;
    } cases[] = {
        {QDate(2018, 11, 4), "04/11/2018"},  // São Paulo skipped its midnight
        {QDate(2024, 3, 31), "31/03/2024"},  // Berlin moved to summer time
        {QDate(2024, 10, 27), "27/10/2024"},  // and back
        {QDate(2026, 12, 15), "15/12/2026"},
    };
    Query q(connection);
    q.setSql(QStringLiteral("SELECT 1 FROM VORTA_PEC.HISTORICO_ABERTURA_CAMARA H WHERE H.DATA_ABATE = :DATA_ABATE"));
    // The parameter is declared as a Date and the value arrives as text; the next test declares no
    // type and a date-time is bound.
    q.declareParam(QStringLiteral("DATA_ABATE"), ph::ParamType::Date);
    for (const auto& c : cases) {
        q.setParam(QStringLiteral("DATA_ABATE"), ph::naiveDateTime(c.day));
        q.open();
        // The last execution is the query itself, since opening the connection runs a statement of
        // its own first. value(0) gives an invalid variant instead of failing when nothing was
        // bound.
        const QVariant bound = recording.executions.last().values.value(0);
        // The type is checked as well as the text, because toString would also turn a bound date
        // into some text.
        EXPECT_EQ(bound.metaType().id(), QMetaType::QString) << c.text;
        EXPECT_EQ(bound.toString(), QLatin1String(c.text));
    }
}

// The session's time zone is fixed at UTC before anything else runs, so a
// DATE read in an hour the local clocks skip converts, and a date-time goes
// with its wall clock at that offset, whatever the process's zone.
TEST_F(DaylightSavingOracleBinds, ADateTimeIsBoundWithItsWallClockInTheSessionsFixedZone) {
    const QDateTime cases[] = {
        ph::naiveDateTime(QDate(2018, 11, 4), QTime(0, 30)),  // São Paulo skipped that half hour
        ph::naiveDateTime(QDate(2024, 3, 31), QTime(2, 30)),  // so did Berlin
        ph::naiveDateTime(QDate(2024, 10, 27), QTime(2, 30)),  // and lived it twice
    };
    connection.open();
    // Stops the test here, because first() must not be called on an empty list.
    ASSERT_FALSE(recording.executions.isEmpty());
    EXPECT_EQ(recording.executions.first().text, QStringLiteral("ALTER SESSION SET TIME_ZONE = '+00:00'"));
    Query q(connection);
    q.setSql(
        QStringLiteral("SELECT 1 FROM VORTA_PEC.HISTORICO_ABERTURA_CAMARA H WHERE H.DATA_ABERTURA_CAMARA = :ABERTURA"));
    for (const QDateTime& wallClock : cases) {
        q.setParam(QStringLiteral("ABERTURA"), Variant(wallClock));
        q.open();
        const QDateTime bound = recording.executions.last().values.value(0).toDateTime();
        // Offset 0 matches the session's zone, so 02:30 stays 02:30. Sent with Berlin's summer
        // offset of two hours, the same clock time would arrive as 00:30.
        EXPECT_EQ(bound.offsetFromUtc(), 0) << wallClock.toString().toStdString();
        EXPECT_EQ(bound.date(), wallClock.date());
        EXPECT_EQ(bound.time(), wallClock.time());
    }
}

}  // namespace
