#include "platform/data/connection.h"
#include "platform/data/oracle_options.h"
#include "platform/data/query.h"
#include "platform/errors.h"
#include "support/recording_driver.h"

#include <gtest/gtest.h>

namespace {

using ph::BatchRows;
using ph::Query;
using ph::Variant;
using ph::test::DriverRecording;
using ph::test::OracleColumn;
using ph::test::RecordedExecution;

const QString kInsert =
    QStringLiteral("INSERT INTO VORTA.CLAUSULA_IN ( CHAVE , CARACTER, NUMERO)\nVALUES ( :CHAVE , :HABILITACAO, :QTDE )");

// A connection to an Oracle service through the recording driver.
struct OracleConnection : ::testing::Test {
    ph::test::RecordingOracleDriver driver;
    DriverRecording& recording = driver.recording();
    ph::Connection connection{QStringLiteral("OracleConnection")};

    void SetUp() override { driver.configure(connection); }

    // The legend insert of key 6 with a quantity of 1, one row per code.
    void insertCodes(Query& q, const QStringList& codes) {
        q.setSql(kInsert);
        q.declareParam(QStringLiteral("CHAVE"), ph::ParamType::Integer);
        q.setParam(QStringLiteral("CHAVE"), 6);
        q.setParam(QStringLiteral("QTDE"), 1.0);
        BatchRows rows{{QStringLiteral("HABILITACAO")}, {}};
        for (const QString& code : codes) rows.rows.append({Variant(code)});
        q.execBatch(rows);
    }
};

TEST_F(OracleConnection, OpensWithTheAccountAndThePrefetchInTheConnectOptions) {
    const struct {
        const char* setting;  // nullptr: no PREFETCH ROWS parameter
        const char* options;
    } cases[] = {
        {nullptr, "OCI_ATTR_PREFETCH_ROWS=500;OCI_ATTR_PREFETCH_MEMORY=512000"},
        {"200", "OCI_ATTR_PREFETCH_ROWS=200;OCI_ATTR_PREFETCH_MEMORY=204800"},
        {" 1 ", "OCI_ATTR_PREFETCH_ROWS=1;OCI_ATTR_PREFETCH_MEMORY=1024"},
    };
    for (const auto& c : cases) {
        if (c.setting) connection.setParam(QLatin1String(ph::kPrefetchRowsParam), QLatin1String(c.setting));
        connection.open();
        EXPECT_EQ(recording.connectOptions, QLatin1String(c.options)) << (c.setting ? c.setting : "default");
        EXPECT_EQ(recording.database, QStringLiteral("PRODUCAO"));
        EXPECT_EQ(recording.user, QStringLiteral("VORTA"));
        EXPECT_EQ(recording.password, QStringLiteral("segredo"));
        connection.close();
    }
}

TEST_F(OracleConnection, APrefetchThatIsNotAWholeNumberInRangeIsRefusedBeforeConnecting) {
    for (const char* bad : {"0", "-5", "abc", "100001", "2,5"}) {
        connection.setParam(QLatin1String(ph::kPrefetchRowsParam), QLatin1String(bad));
        try {
            connection.open();
            ADD_FAILURE() << bad << " was accepted";
        } catch (const ph::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("PREFETCH ROWS"))) << e.what();
        }
        EXPECT_FALSE(connection.isConnected()) << bad;
    }
    EXPECT_EQ(recording.opens, 0);
}

TEST_F(OracleConnection, AnEmptyUserOrPasswordIsRefusedBeforeConnecting) {
    const struct {
        const char* user;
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
    recording.results.append({QStringLiteral("VORTA.CLAUSULA_IN"), {}, {},
                              QStringLiteral("ORA-00942: table or view does not exist")});
    Query q(connection);
    q.setSql(QStringLiteral("DELETE VORTA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.setParam(QStringLiteral("Chave"), 2);
    try {
        q.execSql();
        FAIL() << "the refused statement must raise";
    } catch (const ph::DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível"))) << e.what();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("\"PRODUCAO\": ORA-00942: table or view does not exist")))
            << e.what();
    }
}

TEST_F(OracleConnection, ABatchIsOneArrayExecutionMadeAndRunInsideOneTransaction) {
    Query q(connection);
    // A run before the batch leaves a statement made outside any transaction.
    q.setSql(kInsert);
    q.setParam(QStringLiteral("HABILITACAO"), QStringLiteral("X"));
    q.execSql();
    insertCodes(q, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});

    EXPECT_EQ(recording.transactions, (QStringList{QStringLiteral("begin"), QStringLiteral("commit")}));
    const QVector<RecordedExecution> runs = recording.executionsOf(QStringLiteral("INSERT INTO"));
    ASSERT_EQ(runs.size(), 2);
    const RecordedExecution& batch = runs.last();
    EXPECT_TRUE(batch.arrayBound);
    EXPECT_TRUE(batch.inTransaction) << "the statement would commit each row on its own";
    ASSERT_EQ(batch.values.size(), 3);
    EXPECT_EQ(batch.values[0].toList(), (QVariantList{6LL, 6LL, 6LL}));
    EXPECT_EQ(batch.values[1].toList(), (QVariantList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(batch.values[2].toList(), (QVariantList{1.0, 1.0, 1.0}));
}

TEST_F(OracleConnection, AStatementRunAfterABatchCommitsOnItsOwnAgain) {
    Query q(connection);
    insertCodes(q, {QStringLiteral("A")});
    q.setParam(QStringLiteral("HABILITACAO"), QStringLiteral("B"));
    q.execSql();
    const QVector<RecordedExecution> runs = recording.executionsOf(QStringLiteral("INSERT INTO"));
    ASSERT_EQ(runs.size(), 2);
    EXPECT_TRUE(runs.first().inTransaction);
    EXPECT_FALSE(runs.last().inTransaction) << "the row would wait for a commit that never comes";
}

TEST_F(OracleConnection, ABatchOracleRefusesIsRolledBackWithOraclesMessage) {
    recording.results.append({QStringLiteral("INSERT INTO"), {}, {},
                              QStringLiteral("ORA-12899: value too large for column \"VORTA\".\"CLAUSULA_IN\".\"CARACTER\"")});
    Query q(connection);
    try {
        insertCodes(q, {QStringLiteral("A"), QStringLiteral("B")});
        FAIL() << "the refused batch must raise";
    } catch (const ph::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral(": ORA-12899"))) << e.what();
    }
    EXPECT_EQ(recording.transactions, (QStringList{QStringLiteral("begin"), QStringLiteral("rollback")}));
}

TEST_F(OracleConnection, WithoutArrayExecutionABatchRunsOncePerRowInItsTransaction) {
    recording.batchOperations = false;
    Query q(connection);
    insertCodes(q, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});

    const QVector<RecordedExecution> runs = recording.executionsOf(QStringLiteral("INSERT INTO"));
    ASSERT_EQ(runs.size(), 4);
    QStringList codes;
    for (const RecordedExecution& run : runs) {
        EXPECT_FALSE(run.arrayBound);
        EXPECT_TRUE(run.inTransaction);
        ASSERT_EQ(run.values.size(), 3);
        codes << run.values[1].toString();
    }
    EXPECT_EQ(codes, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_EQ(recording.transactions, (QStringList{QStringLiteral("begin"), QStringLiteral("commit")}));
}

TEST_F(OracleConnection, ADateColumnKeepsItsWallClockFields) {
    // The driver gives a DATE as a date-time with the client's offset.
    const QDateTime fromDriver(QDate(2024, 3, 31), QTime(2, 30), Qt::OffsetFromUTC, -3 * 3600);
    recording.results.append({QStringLiteral("FROM DUAL"), {OracleColumn::date(QStringLiteral("Data"))},
                              {{fromDriver}}, {}});
    Query q(connection);
    q.setSql(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    const ph::ResultSet result = q.open();
    ASSERT_EQ(result.rows.size(), 1);
    const QDateTime read = result.rows.first()[0].toDateTime();
    EXPECT_EQ(read.date(), QDate(2024, 3, 31));
    EXPECT_EQ(read.time(), QTime(2, 30));
}

// Run again under time zones with daylight saving: a day is bound as text,
// whatever the process's or the session's zone.
class DaylightSavingOracleBinds : public OracleConnection {};

TEST_F(DaylightSavingOracleBinds, ADayIsBoundAsDayMonthYearText) {
    const struct {
        QDate day;
        const char* text;
    } cases[] = {
        {QDate(2018, 11, 4), "04/11/2018"},   // São Paulo skipped its midnight
        {QDate(2024, 3, 31), "31/03/2024"},   // Berlin moved to summer time
        {QDate(2024, 10, 27), "27/10/2024"},  // and back
        {QDate(2026, 12, 15), "15/12/2026"},
    };
    Query q(connection);
    q.setSql(QStringLiteral("SELECT 1 FROM VORTA_PEC.HISTORICO_ABERTURA_CAMARA H WHERE H.DATA_ABATE = :DATA_ABATE"));
    q.declareParam(QStringLiteral("DATA_ABATE"), ph::ParamType::Date);
    for (const auto& c : cases) {
        q.setParam(QStringLiteral("DATA_ABATE"), ph::naiveDateTime(c.day));
        q.open();
        const QVariant bound = recording.executions.last().values.value(0);
        EXPECT_EQ(bound.metaType().id(), QMetaType::QString) << c.text;
        EXPECT_EQ(bound.toString(), QLatin1String(c.text));
    }
}

}  // namespace
