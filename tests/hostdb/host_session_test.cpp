/*
 * Checks how a SQLite database stands in for the host's Oracle one: text comparison, function
 * statements, number masks, dates, role refusal and column rounding. SQL reaches it in three ways:
 * through a ph::Connection that TestDatabase::configure sets up, through a raw QSqlDatabase from
 * openTestSession, and through the TestDatabase's own exec and raw. The raw sessions also give
 * access to the native SQLite handle, which the statement tests need for counting statements and
 * replacing the trace hook. Each test that needs a database declares its TestDatabase first, so it
 * is destroyed last, after the connections that use it.
 */
#include "hostdb/host_database.h"
#include "hostdb/host_functions.h"
#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/errors.h"
#include "support/test_database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The first column of the first row a statement returns, as text.
QString firstValue(ph::Connection& connection, const QString& sql) {
    // The statement must return at least one row, because the first row is read unchecked. The
    // callers here select expressions without a FROM clause, which yields exactly one row.
    ph::Query q(connection);
    q.setSql(sql);
    return q.open().rows.first()[0].value().toString();
}

// A raw connection with the test account's host session.
QSqlDatabase openTestSession(const ph::test::TestDatabase& db, const QString& name) {
    // Qt registers the connection under this name for the whole process. The caller has to let go
    // of its QSqlDatabase and QSqlQuery objects before it calls removeDatabase with the same name.
    QSqlDatabase session = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    session.setDatabaseName(db.path());
    // The session is set up only on an open database. If opening fails, the closed connection is
    // returned as it is, and the caller has to test isOpen before it uses it.
    if (session.open())
        ph::hostdb::openSession(session, QString::fromLatin1(ph::test::kTestUser),
                                QString::fromLatin1(ph::test::kTestPassword));
    return session;
}

// A session on the stand-in compares and converts text as the host's
// database does.
TEST(HostSession, TreatsTextAsTheHostDatabaseDoes) {
    ph::test::TestDatabase db;
    ph::Connection connection(QStringLiteral("teste"));
    db.configure(connection);
    const auto scalar = [&connection](const QString& sql) { return firstValue(connection, sql); };
    // SQLite's own LIKE ignores the case of ASCII letters and would give 1 here. The 0 shows that
    // the session compares case as Oracle does.
    EXPECT_EQ(scalar(QStringLiteral("SELECT 'alcatra' LIKE 'A%'")), QStringLiteral("0"));
    // The built-in UPPER and LOWER of SQLite change only ASCII letters, so the accented ones show
    // whether the session put its own in place. The doubled quote is one apostrophe in the text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT UPPER('pá d''água')")), QStringLiteral("PÁ D'ÁGUA"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LOWER('ACÉM')")), QStringLiteral("acém"));
    // A double-quoted name is an identifier: a misspelt one fails.
    ph::Query misspelt(connection);
    // SQLite can otherwise take an unknown double-quoted name for a string literal, and the query
    // would succeed with the name itself as the value.
    misspelt.setSql(QStringLiteral("SELECT \"NAO_EXISTE\" FROM EMPRESA"));
    EXPECT_THROW(misspelt.open(), ph::DatabaseError);
}

// The statements the functions run are prepared once per connection, start
// clean on every call, also after a call that failed, and do not keep the
// connection from closing.
TEST(HostFunctions, PrepareTheirStatementsOncePerConnection) {
    ph::test::TestDatabase db;
    const QString name = QStringLiteral("host-functions");
    {
        // The session lives in an inner block so that it and its queries are gone before
        // removeDatabase runs. Qt warns about a connection still in use otherwise.
        QSqlDatabase session = openTestSession(db, name);
        ASSERT_TRUE(session.isOpen());
        // An error comes back as text starting with "erro: ", so the same helper serves the checks
        // for values and for error codes. The query is local and is released on return, so it
        // holds no statement open for the next call.
        const auto scalar = [&session](const QString& sql) {
            QSqlQuery q(session);
            if (!q.exec(sql) || !q.next()) return QStringLiteral("erro: ") + q.lastError().databaseText();
            return q.value(0).toString();
        };
        // Three calls run inside one statement, for companies 1, 3 and 2, and their results join
        // to "101". A value left bound from the call before, or a statement not reset, would show
        // in the 0 or in the last 1.
        EXPECT_EQ(scalar(QStringLiteral("SELECT PERMISSAO_EMPRESA(1) || PERMISSAO_EMPRESA(3) || PERMISSAO_EMPRESA(2)")),
                  QStringLiteral("101"));
        EXPECT_TRUE(scalar(QStringLiteral("SELECT SET_ROLE('VORTA_USER', 'errada')")).contains("ORA-01979"));
        EXPECT_TRUE(scalar(QStringLiteral("SELECT SET_ROLE('NENHUM', 'x')")).contains("ORA-01919"));
        // This call follows two refused ones and still has to succeed. Success returns NULL, which
        // IS NULL turns into the text 1.
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT SET_ROLE('VORTA_USER', '%1') IS NULL").arg(ph::test::kTestRolePassword)),
            QStringLiteral("1"));
        // Reset after each call: nothing holds the table the function reads.
        EXPECT_EQ(scalar(QStringLiteral("SELECT PERMISSAO_EMPRESA(2)")), QStringLiteral("1"));
        // The same question now changes from 1 to 0, so the answer is read from the table on each
        // call and not kept from an earlier one.
        ph::hostdb::exec(session, QStringLiteral("DELETE FROM PERMISSAO_EMPRESA WHERE CODIGO_EMPRESA = 2"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT PERMISSAO_EMPRESA(2)")), QStringLiteral("0"));

        int prepared = 0;
        sqlite3* handle = ph::hostdb::nativeHandle(session);
        // Walks the statements still alive on the connection; a null argument starts at the first,
        // and a null result ends the list. The SELECTs above do not contain "FROM
        // PERMISSAO_EMPRESA", so they do not count. Five calls of the function have run by now,
        // and a count of 1 means they shared one statement.
        for (sqlite3_stmt* s = sqlite3_next_stmt(handle, nullptr); s; s = sqlite3_next_stmt(handle, s))
            prepared += QString::fromUtf8(sqlite3_sql(s)).contains(QLatin1String("FROM PERMISSAO_EMPRESA"));
        EXPECT_EQ(prepared, 1);

        // SQLite refuses to close a connection that still has a live statement, and Qt reports
        // that in lastError. A valid error here would mean that a function's statement was not
        // finalized.
        session.close();
        EXPECT_FALSE(session.lastError().isValid()) << session.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}

// A trace that takes the connection's hook over and hands it back leaves
// the functions' statements released as the connection closes.
TEST(HostFunctions, ReleaseTheirStatementsAfterATraceHandsTheHookBack) {
    ph::test::TestDatabase db;
    const QString name = QStringLiteral("hook-handed-back");
    {
        QSqlDatabase session = openTestSession(db, name);
        ASSERT_TRUE(session.isOpen());
        // Calling the function makes it prepare its statement, so there is something to release
        // when the session closes.
        QSqlQuery permission(session);
        ASSERT_TRUE(permission.exec(QStringLiteral("SELECT PERMISSAO_EMPRESA(1)")));

        sqlite3* handle = ph::hostdb::nativeHandle(session);
        // SQLite keeps one trace callback per connection, so this one displaces the hook already
        // set. The call after it puts the hook back, which has to happen before close.
        sqlite3_trace_v2(
            handle, SQLITE_TRACE_STMT, [](unsigned, void*, void*, void*) { return 0; }, nullptr);
        ph::hostdb::finalizeStatementsOnClose(handle);
        session.close();
        EXPECT_FALSE(session.lastError().isValid()) << session.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(name);
}

// D stands for the decimal separator and G for the group separator, here a comma and a dot. A 0 in
// the mask forces a digit, so 0.5 with two of them before D gives "00,50". Without FM a blank
// holds the place of the sign, as in " 07". A number too wide for the mask becomes hash signs: 123
// in "00" gives three, two digits and the sign. Extra decimals are rounded, so -3.456 ends in 46.
TEST(HostFunctions, FormatNumbersWithOraclesMasks) {
    const struct {
        double value;
        const char* mask;
        const char* text;
    } cases[] = {
        {24.5, "FM999900D00", "24,50"},
        {1234.5, "FM999G999G999D90", "1.234,50"},
        {5.8, "FM999G999G999D90", "5,80"},
        {0.5, "FM999900D00", "00,50"},
        {7, "00", " 07"},
        {12, "0000", " 0012"},
        {123, "00", "###"},
        {-3.456, "FM999900D00", "-03,46"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            ph::hostdb::oracleNumberText(c.value, QString::fromLatin1(c.mask), QLatin1Char(','), QLatin1Char('.')),
            QString::fromUtf8(c.text))
            << c.value << " " << c.mask;
}

}  // namespace

// The stand-in's date functions keep dates naive, as the host's database
// does; the date tests run under several time zones.
TEST(DaylightSavingHostFunctions, DateFunctionsCountWholeDaysAcrossClockChanges) {
    ph::test::TestDatabase db;
    ph::Connection connection(QStringLiteral("teste"));
    db.configure(connection);
    const auto scalar = [&connection](const QString& sql) { return firstValue(connection, sql); };
    // Oracle reads a TO_DATE without a mask by the session's date format, so the session's
    // parameters are set before the day-first dates below are converted.
    scalar(QStringLiteral("SELECT SET_NLS_PARAMETERS()"));
    // The digits after the point are minutes, not a fraction of an hour: 24 h 57 min is 24.57, and
    // 48 h 30 min is 48.30, shown as 48.3. Seconds round to the nearest minute, so 10 min 29 s
    // gives 0.1, and 23 h 59 min 30 s becomes 60 minutes, carried to 24. Reversed dates give the
    // same number with a minus sign.
    const struct {
        const char* expression;
        const char* value;
    } cases[] = {
        {"HORAS(DIFERENCA_DATA_HORA('2026-03-28 12:00:00', '2026-03-29 12:00:00'))", "24"},  // Europe's lost hour
        {"HORAS(DIFERENCA_DATA_HORA('2026-10-24 12:00:00', '2026-10-25 12:00:00'))", "24"},  // and its extra one
        {"HORAS(DIFERENCA_DATA_HORA('2018-11-03 23:30:00', '2018-11-04 00:30:00'))", "1"},  // Brazil's skipped midnight
        // Hours plus minutes over 100, minutes rounded and 60 carried.
        {"HORAS(DIFERENCA_DATA_HORA('2026-12-15 07:00:00', '2026-12-16 07:57:00'))", "24.57"},
        {"HORAS(DIFERENCA_DATA_HORA('2026-12-15 07:00:00', '2026-12-17 07:30:00'))", "48.3"},
        {"HORAS(DIFERENCA_DATA_HORA('2026-12-15 07:00:00', '2026-12-15 07:10:29'))", "0.1"},
        {"HORAS(DIFERENCA_DATA_HORA('2026-12-15 07:00:00', '2026-12-16 06:59:30'))", "24"},
        {"HORAS(DIFERENCA_DATA_HORA('2026-12-16 07:57:00', '2026-12-15 07:00:00'))", "-24.57"},
        {"TO_DATE('04/11/2018')", "2018-11-04 00:00:00"},
        {"TO_DATE('04/11/2018 00:30:00')", "2018-11-04 00:30:00"},
        {"TO_DATE('29/03/2026 02:30:00')", "2026-03-29 02:30:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scalar(QStringLiteral("SELECT ") + QLatin1String(c.expression)), QString::fromUtf8(c.value))
            << c.expression;
    ph::Query bad(connection);
    // The time lacks its colon. The conversion has to fail rather than drop the time and return
    // midnight.
    bad.setSql(QStringLiteral("SELECT TO_DATE('04/11/2018 0030')"));
    EXPECT_THROW(bad.open(), ph::DatabaseError);
}

TEST(HostSession, AfterARefusedRoleTheHostsTablesAreOutOfReach) {
    ph::test::TestDatabase db;
    ph::Connection connection(QStringLiteral("teste"));
    db.configure(connection);
    const auto run = [&connection](const QString& sql) {
        ph::Query q(connection);
        q.setSql(sql);
        return q.open();
    };
    // The table is readable at first, so the failures below come from the refused role and not
    // from a table that is absent.
    EXPECT_NO_THROW(run(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")));
    // A refusal takes away access the session already had; it does not merely withhold something
    // new.
    EXPECT_THROW(run(QStringLiteral("SELECT SET_ROLE('VORTA_USER', 'errada')")), ph::DatabaseError);
    EXPECT_THROW(run(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), ph::DatabaseError);
    EXPECT_THROW(run(QStringLiteral("SELECT COUNT(*) FROM CLAUSULA_IN")), ph::DatabaseError);
    // Granted again once the role is enabled.
    run(QStringLiteral("SELECT SET_ROLE('VORTA_USER', '%1')").arg(QLatin1String(ph::test::kTestRolePassword)));
    EXPECT_NO_THROW(run(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")));
}

// Four digits with two after the point leave room for values up to 99.99 in size. The value is
// rounded first and its range checked after: 99.994 is stored as 99.99, while 99.996 rounds to
// 100.00 and is refused.
TEST(HostSession, PhValuesKeepTheirNumberFourTwoColumn) {
    ph::test::TestDatabase db;
    // The table is emptied first, so the fixed id 1 can be inserted again and the SELECT finds
    // only the new row. A refused value leaves db.exec by exception before the read. The -1 for no
    // row equals none of the expected values.
    const auto stored = [&db](const char* value) {
        db.exec(QStringLiteral("DELETE FROM HISTORICO_ABERTURA_CAMARA_ITEM"));
        db.exec(
            QStringLiteral("INSERT INTO HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA_ITEM,"
                           " ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA, VALOR_PH) VALUES (1, 1, 1, 1, %1)")
                .arg(QLatin1String(value)));
        QSqlQuery q(db.raw());
        q.exec(QStringLiteral("SELECT VALOR_PH FROM HISTORICO_ABERTURA_CAMARA_ITEM"));
        return q.next() ? q.value(0).toDouble() : -1;
    };
    // The rows below name parents with id 1 that this test does not create, so the foreign keys
    // are switched off before the first insert.
    db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    EXPECT_DOUBLE_EQ(stored("5.678"), 5.68);
    EXPECT_DOUBLE_EQ(stored("99.994"), 99.99);
    EXPECT_DOUBLE_EQ(stored("-5.671"), -5.67);
    EXPECT_THROW(stored("99.996"), ph::Error);  // rounds to 100.00
    EXPECT_THROW(stored("123.4"), ph::Error);
    db.exec(
        QStringLiteral("INSERT INTO HISTORICO_ABERTURA_CAMARA_ITEM (ID_HISTORICO_ABERTURA_CAMARA_ITEM,"
                       " ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA, VALOR_PH) VALUES (2, 1, 1, 1, 6)"));
    // The rule has to hold for UPDATE as well as INSERT: row 2 starts as a plain 6, and 6.126 must
    // be stored as 6.13.
    db.exec(QStringLiteral(
        "UPDATE HISTORICO_ABERTURA_CAMARA_ITEM SET VALOR_PH = 6.126 WHERE ID_HISTORICO_ABERTURA_CAMARA_ITEM = 2"));
    QSqlQuery q(db.raw());
    q.exec(QStringLiteral(
        "SELECT VALOR_PH FROM HISTORICO_ABERTURA_CAMARA_ITEM WHERE ID_HISTORICO_ABERTURA_CAMARA_ITEM = 2"));
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 6.13);
}
