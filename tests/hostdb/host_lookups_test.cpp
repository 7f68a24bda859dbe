#include "hostdb/host_database.h"
#include "support/test_database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Destinations by priority, a long list among them, and carcasses with none,
// with one band only, with both bands and with the long list.
void writeDestinations(const ph::test::TestDatabase& db) {
    db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    for (int id = 1; id <= 12; ++id)
        db.exec(QStringLiteral("INSERT INTO DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, TIPO_DESTINO, ATIVO,"
                               " PRIORIDADE) VALUES (%1, 'D%2', 'Destino %1', 'E', 1, %3)")
                    .arg(id)
                    .arg(id, 2, 10, QLatin1Char('0'))
                    .arg(id <= 2 ? QStringLiteral("NULL") : QString::number(20 - id)));
    const auto destination = [&db](int record, const char* band, int destination) {
        db.exec(QStringLiteral("INSERT INTO REGISTRO_ABATE_DESTINO VALUES (%1, '%2', %3)")
                    .arg(record)
                    .arg(QLatin1String(band))
                    .arg(destination));
    };
    destination(2, "A", 3);  // record 2: band A only
    for (const char* band : {"A", "B"}) {
        destination(3, band, 3);  // record 3: both bands, and one destination on one band only
        destination(3, band, 5);
    }
    destination(3, "B", 4);
    for (int id = 1; id <= 12; ++id)
        for (const char* band : {"A", "B"}) destination(4, band, id);  // record 4: all of them
}

// The plain query the destination function stands for.
const QString kPlainDestinations = QStringLiteral(
    "(SELECT GROUP_CONCAT(SIGLA, ', ') FROM (SELECT D.SIGLA FROM REGISTRO_ABATE_DESTINO R JOIN DESTINO_ABATE D"
    " ON D.ID_DESTINO_ABATE = R.ID_DESTINO_ABATE WHERE R.ID_REGISTRO_ABATE = C.REGISTRO"
    " AND (IFNULL(UPPER(C.BANDA), 'AB') = 'AB' OR R.BANDA = UPPER(C.BANDA)) GROUP BY D.ID_DESTINO_ABATE"
    " HAVING IFNULL(UPPER(C.BANDA), 'AB') <> 'AB' OR COUNT(DISTINCT R.BANDA) = 2 ORDER BY D.PRIORIDADE, D.SIGLA))");

// Record 4's list: the two without a priority first, then by priority.
const QString kAllDestinations = QStringLiteral("D01, D02, D12, D11, D10, D09, D08, D07, D06, D05, D04, D03");

class HostLookups : public ::testing::Test {
protected:
    void SetUp() override {
        writeDestinations(db_);
        session_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        session_.setDatabaseName(db_.path());
        ASSERT_TRUE(session_.open());
        ph::hostdb::openSession(session_, QString::fromLatin1(ph::test::kTestUser),
                                QString::fromLatin1(ph::test::kTestPassword));
    }
    void TearDown() override {
        session_.close();
        session_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(kName);
    }

    // Every row of a statement on the session, its columns joined by " | ".
    QStringList rows(const QString& sql) {
        QSqlQuery q(session_);
        if (!q.exec(sql)) return {QStringLiteral("erro: ") + q.lastError().text()};
        QStringList rows;
        while (q.next()) {
            QStringList columns;
            for (int i = 0; i < q.record().count(); ++i)
                columns << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            rows << columns.join(QStringLiteral(" | "));
        }
        return rows;
    }

    // How many times the function's own lookup has run on the session.
    int destinationLookups() {
        int runs = 0;
        sqlite3* handle = ph::hostdb::nativeHandle(session_);
        for (sqlite3_stmt* s = sqlite3_next_stmt(handle, nullptr); s; s = sqlite3_next_stmt(handle, s))
            if (QString::fromUtf8(sqlite3_sql(s)).contains(QLatin1String("FROM REGISTRO_ABATE_DESTINO")))
                runs += sqlite3_stmt_status(s, SQLITE_STMTSTATUS_RUN, 0);
        return runs;
    }

    static constexpr const char* kName = "host-lookups";
    ph::test::TestDatabase db_;
    QSqlDatabase session_;
};

// Each call gives what the plain query gives, whatever repeats in one
// statement: no destination, one band, both, the long list, nulls.
TEST_F(HostLookups, TheDestinationFunctionGivesWhatThePlainQueryGives) {
    const QString cases = QStringLiteral(
        "WITH CASOS (REGISTRO, BANDA) AS (VALUES (1, 'A'), (1, 'AB'), (2, 'A'), (2, 'B'), (2, 'AB'), (3, 'A'),"
        " (3, 'B'), (3, 'AB'), (3, NULL), (4, 'A'), (4, 'AB'), (NULL, 'A'), (3, 'a'), (2, 'A'), (3, 'AB'),"
        " (4, 'AB'), (1, 'A'), (3, NULL))");
    const QStringList calls = rows(cases + QStringLiteral(" SELECT REGISTRO, BANDA, CONCATENA_DESTINO(REGISTRO, BANDA)"
                                                          " FROM CASOS C"));
    const QStringList plain =
        rows(cases + QStringLiteral(" SELECT REGISTRO, BANDA, CASE WHEN REGISTRO IS NOT NULL THEN %1 END FROM CASOS C")
                         .arg(kPlainDestinations));
    ASSERT_EQ(calls.size(), 18) << calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(calls, plain);
    // The shapes that matter are there.
    EXPECT_EQ(calls[0], QStringLiteral("1 | A | <null>"));
    EXPECT_EQ(calls[4], QStringLiteral("2 | AB | <null>"));
    EXPECT_EQ(calls[6], QStringLiteral("3 | B | D05, D04, D03"));
    EXPECT_EQ(calls[7], QStringLiteral("3 | AB | D05, D03"));
    EXPECT_EQ(calls[8], QStringLiteral("3 | <null> | D05, D03"));
    EXPECT_EQ(calls[12], QStringLiteral("3 | a | D05, D03"));
    EXPECT_EQ(calls[10], QStringLiteral("4 | AB | ") + kAllDestinations);
    EXPECT_EQ(rows(QStringLiteral("SELECT CONCATENA_DESTINO(3)")), QStringList{QStringLiteral("D05, D03")});
}

// A statement that reads the host's tables and asks several times for the
// same carcass looks it up once.
TEST_F(HostLookups, AStatementLooksEachCarcassUpOnce) {
    rows(QStringLiteral("SELECT CONCATENA_DESTINO(1, 'A')"));  // prepares the lookup
    const int before = destinationLookups();
    const QStringList calls = rows(
        QStringLiteral("SELECT CONCATENA_DESTINO(3, 'B'), CONCATENA_DESTINO(3, 'B') || '', CONCATENA_DESTINO(4, 'A')"
                       " FROM DESTINO_ABATE WHERE ID_DESTINO_ABATE <= 5"));
    ASSERT_EQ(calls.size(), 5);
    EXPECT_EQ(calls[4], QStringLiteral("D05, D04, D03 | D05, D04, D03 | ") + kAllDestinations);
    EXPECT_EQ(destinationLookups() - before, 2);
}

// What another connection or the session itself writes between two
// statements, or between two rows of one statement, is seen.
TEST_F(HostLookups, WritesBetweenStatementsAndBetweenRowsAreSeen) {
    const QString ask = QStringLiteral("SELECT CONCATENA_DESTINO(2, 'A')");
    EXPECT_EQ(rows(ask), QStringList{QStringLiteral("D03")});
    db_.exec(QStringLiteral("INSERT INTO REGISTRO_ABATE_DESTINO VALUES (2, 'A', 4)"));  // another connection
    EXPECT_EQ(rows(ask), QStringList{QStringLiteral("D04, D03")});
    rows(QStringLiteral("DELETE FROM REGISTRO_ABATE_DESTINO WHERE ID_REGISTRO_ABATE = 2 AND ID_DESTINO_ABATE = 3"));
    EXPECT_EQ(rows(ask), QStringList{QStringLiteral("D04")});
    // Written in a transaction, seen in it, gone with its rollback.
    for (const char* end : {"ROLLBACK", "ROLLBACK TO PONTO"}) {
        rows(QStringLiteral("BEGIN"));
        rows(QStringLiteral("SAVEPOINT PONTO"));
        rows(QStringLiteral("INSERT INTO REGISTRO_ABATE_DESTINO VALUES (2, 'A', 6)"));
        EXPECT_EQ(rows(ask), QStringList{QStringLiteral("D06, D04")}) << end;
        rows(QString::fromLatin1(end));
        EXPECT_EQ(rows(ask), QStringList{QStringLiteral("D04")}) << end;
        rows(QStringLiteral("ROLLBACK"));
    }

    // One statement, a write of the session's between two of its rows.
    sqlite3* handle = ph::hostdb::nativeHandle(session_);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle, "WITH N(I) AS (VALUES (1), (2)) SELECT CONCATENA_DESTINO(2, 'A') FROM N", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    const auto nextRow = [statement] {
        if (sqlite3_step(statement) != SQLITE_ROW) return QStringLiteral("sem linha");
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        return text ? QString::fromUtf8(text) : QStringLiteral("<null>");
    };
    EXPECT_EQ(nextRow(), QStringLiteral("D04"));
    rows(QStringLiteral("INSERT INTO REGISTRO_ABATE_DESTINO VALUES (2, 'A', 5)"));
    EXPECT_EQ(nextRow(), QStringLiteral("D05, D04"));
    sqlite3_finalize(statement);
}

}  // namespace
