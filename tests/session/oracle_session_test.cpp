/*
 * Runs the data module as if on Oracle, with a driver that records each execution and answers from
 * scripted results. Opening the connection sends the session set-up in a fixed order: time zone,
 * role, language settings, company, then a query that checks the language. The tests read the
 * recorded texts and values to see what was sent, and script refusals to see where the set-up
 * stops. The later tests use the same recording for the types of fetched columns and the values
 * bound by the server routines. A test that opens successfully has to script the answer to the
 * language check.
 */
#include "platform/data/query.h"
#include "platform/errors.h"
#include "session/global_library.h"
#include "session/server_routines.h"
#include "support/recording_driver.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

using ph::test::DriverRecording;
using ph::test::OracleColumn;
using ph::test::RecordedExecution;
using ph::test::ScriptedResult;

// The data module on an Oracle service through the recording driver.
struct OracleSession : ::testing::Test {
    // Declared before the module, so it is destroyed after it: the connection in the module can
    // still use the driver while it goes away. The reference to the recording needs the driver
    // first as well.
    ph::test::RecordingOracleDriver driver;
    DriverRecording& recording = driver.recording();
    TGlobal_Library module{nullptr};
    // Read when the fixture is built, before SetUp() replaces it; TearDown() puts it back, so the
    // role password of one test does not reach the next.
    QByteArray savedRolePassword = qgetenv("PHREGISTRY_ROLE_PASSWORD");

    void SetUp() override {
        driver.configure(module.DBXConnection);
        module.DBXConnection.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("12"));
        qputenv("PHREGISTRY_ROLE_PASSWORD", "VORTAROLE2024");
    }

    void TearDown() override { qputenv("PHREGISTRY_ROLE_PASSWORD", savedRolePassword); }

    QStringList executedTexts() const {
        QStringList texts;
        for (const RecordedExecution& e : recording.executions) texts << e.text;
        return texts;
    }
};

TEST_F(OracleSession, SetUpEnablesTheRoleSetsLanguageAndCompanyThenChecksTheLanguage) {
    recording.results.append(ScriptedResult::sessionLanguage());
    module.DBXConnection.open();

    const QStringList texts = executedTexts();
    // Asserted because the checks below index the five statements, whose order is part of the
    // test: the role comes before the calls into the VORTA schema, and the language check comes
    // last, after the settings it checks.
    ASSERT_EQ(texts.size(), 5) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("ALTER SESSION SET TIME_ZONE = '+00:00'"));
    EXPECT_EQ(texts[1], QStringLiteral("SET ROLE VORTA_USER IDENTIFIED BY VORTAROLE2024"));
    EXPECT_EQ(texts[2], QStringLiteral("BEGIN VORTA.SET_NLS_PARAMETERS; END;"));
    EXPECT_TRUE(texts[3].startsWith(QStringLiteral("BEGIN VORTA.PKG_VORTA.SET_EMPRESA("))) << texts[3].toStdString();
    EXPECT_TRUE(texts[4].contains(QStringLiteral("TO_DATE('25/03/2026')")));
    EXPECT_TRUE(texts[4].contains(QStringLiteral("FROM DUAL")));
    // A placeholder without a value, or a value too many, would show here as a difference between
    // the two counts.
    for (const RecordedExecution& e : recording.executions)
        EXPECT_EQ(e.values.size(), DriverRecording::placeholderCount(e.text)) << e.text.toStdString();
    // The company is set as the text "12" in the connection's parameters but has to arrive as a
    // number.
    const QVariant company = recording.executions[3].values.value(0);
    EXPECT_EQ(company.metaType().id(), QMetaType::Double);
    EXPECT_EQ(company.toDouble(), 12.0);
    EXPECT_TRUE(recording.transactions.isEmpty());
}

TEST_F(OracleSession, ARolePasswordOracleWouldRefuseIsRefusedBeforeAnythingIsSent) {
    // The first four start with a digit or a sign that may only follow a letter; the last two hold
    // a space and a quote, which would end or break the unquoted password in the SET ROLE text.
    for (const char* bad : {"1VORTA", "_VORTA", "$VORTA", "#VORTA", "VORTA ROLE", "VORTA'X"}) {
        qputenv("PHREGISTRY_ROLE_PASSWORD", bad);
        // The set-up runs when the connection opens, so each password needs a closed connection
        // and an empty recording.
        module.DBXConnection.close();
        recording.executions.clear();
        try {
            module.DBXConnection.open();
            ADD_FAILURE() << bad << " was sent";
        } catch (const ph::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("começando por uma letra"))) << e.what();
            EXPECT_FALSE(e.message().contains(QLatin1String(bad))) << "the password must not be shown";
        }
        // The check comes before the statement is built: no SET ROLE is recorded, not even a
        // failed one.
        EXPECT_TRUE(recording.executionsOf(QStringLiteral("SET ROLE")).isEmpty()) << bad;
    }
}

TEST_F(OracleSession, ARolePasswordOfALetterThenIdentifierCharactersIsSent) {
    // One scripted answer serves the three connects of the loop.
    recording.results.append(ScriptedResult::sessionLanguage());
    // The shortest password allowed, then one with each of the signs that may follow the first
    // letter, then letters and digits mixed.
    for (const char* good : {"V", "v1_$#", "VORTA2024ROLE"}) {
        qputenv("PHREGISTRY_ROLE_PASSWORD", good);
        module.DBXConnection.close();
        recording.executions.clear();
        module.DBXConnection.open();
        const QVector<RecordedExecution> roles = recording.executionsOf(QStringLiteral("SET ROLE"));
        ASSERT_EQ(roles.size(), 1) << good;
        EXPECT_EQ(roles.first().text, QStringLiteral("SET ROLE VORTA_USER IDENTIFIED BY ") + QLatin1String(good));
    }
}

// The check asks the session to read the text '25/03/2026' as a date and to
// write 0.5: what matters is the answer, not how the format is spelled.
TEST_F(OracleSession, ASessionThatDoesNotReadDayMonthYearOrWriteADecimalCommaStopsTheConnect) {
    const QDate day(2026, 3, 25);
    // The spelling of the format decides nothing: DD.MM.RRRR passes because the date comes back
    // right, while DD/MM/YY fails because its scripted answer is a day in 2020 instead of 2026. In
    // the last case the query itself fails, and Oracle's message has to be carried into the
    // module's own.
    const struct {
        const char* what;
        ScriptedResult answer;
        const char* named;  // what the message names; nullptr: accepted
    } cases[] = {
        {"the host's settings", ScriptedResult::sessionLanguage(), nullptr},
        {"a format with the time",
         ScriptedResult::sessionLanguage(day, QStringLiteral("0,5"), QStringLiteral("DD/MM/YYYY HH24:MI:SS")), nullptr},
        {"a format in another spelling",
         ScriptedResult::sessionLanguage(day, QStringLiteral("0,5"), QStringLiteral("DD.MM.RRRR")), nullptr},
        {"a decimal point", ScriptedResult::sessionLanguage(day, QStringLiteral("0.5")), "\"0.5\""},
        {"a two-digit year",
         ScriptedResult::sessionLanguage(QDate(2020, 3, 25), QStringLiteral("0,5"), QStringLiteral("DD/MM/YY")),
         "DD/MM/YY"},
        {"a format that cannot read it",
         {QStringLiteral("'25/03/2026'"), {}, {}, QStringLiteral("ORA-01843: not a valid month")},
         "ORA-01843: not a valid month. Verifique"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the list instead of adding to it, so that the answer of the case before cannot
        // be given again.
        recording.results = {c.answer};
        module.DBXConnection.close();
        if (!c.named) {
            EXPECT_NO_THROW(module.DBXConnection.open());
            continue;
        }
        try {
            module.DBXConnection.open();
            ADD_FAILURE() << "accepted";
        } catch (const ph::Error& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.named))) << e.what();
            // Each refusal also names the setting the user can change.
            EXPECT_TRUE(e.message().contains(QStringLiteral("NLS_LANG"))) << e.what();
        }
    }
}

TEST_F(OracleSession, ARoleOracleRefusesStopsTheSetUpWithOraclesMessage) {
    // No language answer is scripted, since the set-up has to end before that check.
    recording.results.append({QStringLiteral("SET ROLE"),
                              {},
                              {},
                              QStringLiteral("ORA-01979: missing or invalid password for role 'VORTA_USER'")});
    try {
        module.DBXConnection.open();
        FAIL() << "the refused role must fail the connect";
    } catch (const ph::DatabaseError& e) {
        // The colon shows that Oracle's text follows the module's own words instead of replacing
        // them.
        EXPECT_TRUE(e.message().contains(QStringLiteral(": ORA-01979"))) << e.what();
    }
    // Nothing follows the refused role: neither the language settings nor the company is sent.
    EXPECT_EQ(recording.executions.size(), 2);  // the session's time zone, then the role
    EXPECT_TRUE(module.DBXConnection.isConnected());
}

TEST_F(OracleSession, ColumnsArriveTypedAsTheMappingRulesSay) {
    // The columns differ in precision and scale because these choose the type: NUMBER(4,0) becomes
    // a 16-bit integer, NUMBER(9,0) a BCD, and NUMBER(10,2), with its decimals, a double. The date
    // carries an offset of two hours and falls in the hour that central European clocks pass twice
    // that night, so a conversion between zones could move it.
    recording.results = {
        ScriptedResult::sessionLanguage(),
        {QStringLiteral("FROM VORTA_MAT.CAMARA"),
         {OracleColumn::number(QStringLiteral("NUMERO_CAMARA"), 4, 0),
          OracleColumn::number(QStringLiteral("VALOR_PH"), 10, 2),
          OracleColumn::number(QStringLiteral("ID_CAMARA"), 9, 0), OracleColumn::date(QStringLiteral("DATA_ABATE")),
          OracleColumn::varchar2(QStringLiteral("DESCRICAO"), 60)},
         {{7.0, 5.87, 123456789.0, QDateTime(QDate(2024, 10, 27), QTime(2, 15), Qt::OffsetFromUTC, 7200),
           QStringLiteral("Câmara 7")}},
         {}},
    };
    // The test does not open the connection itself; the query does, which is why the language
    // answer is scripted as well.
    ph::Query q(module.DBXConnection);
    q.setSql(QStringLiteral("SELECT * FROM VORTA_MAT.CAMARA"));
    const ph::ResultSet result = q.open();
    ASSERT_EQ(result.fields.size(), 5);
    EXPECT_EQ(result.fields[0].type.type, ph::DataType::Int16);
    EXPECT_EQ(result.fields[1].type.type, ph::DataType::Double);
    EXPECT_EQ(result.fields[2].type.type, ph::DataType::BCD);
    EXPECT_EQ(result.fields[3].type.type, ph::DataType::DateTimeStamp);
    EXPECT_EQ(result.fields[4].type.type, ph::DataType::WideString);
    const QVector<ph::Variant>& row = result.rows.first();
    EXPECT_EQ(row[0].type(), ph::varSmallint);
    EXPECT_EQ(row[0].toInt64(), 7);
    EXPECT_DOUBLE_EQ(row[1].toDouble(), 5.87);
    // Date and time have to come back as the server wrote them, 02:15, with the offset neither
    // added nor taken away.
    EXPECT_EQ(row[3].toDateTime().date(), QDate(2024, 10, 27));
    EXPECT_EQ(row[3].toDateTime().time(), QTime(2, 15));
    EXPECT_EQ(row[4].toString(), QStringLiteral("Câmara 7"));
}

// The server routines on Oracle: each statement gets a value for each of its
// placeholders, of the type the routine gives it.
TEST_F(OracleSession, ServerRoutinesBindEveryPlaceholderWithItsType) {
    // 02:30 on this day is skipped by central European clocks when summer time begins, so a server
    // time read as local time there could not stay 02:30.
    recording.results = {
        ScriptedResult::sessionLanguage(),
        {QStringLiteral("SYSDATE"),
         {OracleColumn::date(QStringLiteral("Data"))},
         {{QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::OffsetFromUTC, 3600)}},
         {}},
    };
    // Keeps the old pointer by value and restores it however the test ends; otherwise the global
    // would go on pointing at this fixture's module after it is destroyed.
    const auto restore = qScopeGuard([saved = Global_Library] { Global_Library = saved; });
    Global_Library = &module;
    module.DBXConnection.open();
    // Drops the statements of the set-up, so that the counts below cover the routines alone.
    recording.executions.clear();

    const QDateTime server = DataHoraServidor();
    EXPECT_EQ(server.date(), QDate(2024, 3, 31));
    EXPECT_EQ(server.time(), QTime(2, 30));
    LimpaClausulaIn(4);
    InsereClausulaIn(4, ph::Variant(qint32(12)));
    InsereClausulaIn(4, ph::Variant(QStringLiteral("UE")));
    // No result is scripted for the logo, and the routine answers that with no value instead of an
    // error.
    EXPECT_FALSE(LogotipoEmpresa().has_value());

    for (const RecordedExecution& e : recording.executions)
        EXPECT_EQ(e.values.size(), DriverRecording::placeholderCount(e.text)) << e.text.toStdString();
    const QVector<RecordedExecution> limpa = recording.executionsOf(QStringLiteral("DELETE VORTA.CLAUSULA_IN"));
    ASSERT_EQ(limpa.size(), 1);
    // The key is the only value bound, so the delete is limited to the rows of key 4.
    EXPECT_EQ(limpa.first().values, (QVariantList{4LL}));
    const QVector<RecordedExecution> inserts = recording.executionsOf(QStringLiteral("INSERT INTO VORTA.CLAUSULA_IN"));
    ASSERT_EQ(inserts.size(), 2);
    // The type of the value picks the column: the number 12 goes to NUMERO, the text UE to
    // CARACTER, each after the key.
    EXPECT_TRUE(inserts[0].text.contains(QStringLiteral("NUMERO")));
    EXPECT_EQ(inserts[0].values, (QVariantList{4LL, 12LL}));
    EXPECT_TRUE(inserts[1].text.contains(QStringLiteral("CARACTER")));
    EXPECT_EQ(inserts[1].values, (QVariantList{4LL, QStringLiteral("UE")}));
    // The empty logo above came from a query that was really sent, and sent once.
    EXPECT_EQ(recording.executionsOf(QStringLiteral("LOGOTIPO")).size(), 1);
}

}  // namespace
