/*
 * Runs ph::Query against a real SQLite test database and checks what was written, what was raised
 * and which statements stay prepared. The fixture configures the connection, and its helpers read
 * back the written codes and count prepared statements through SQLite's own handle. The batch
 * tests rely on the table's CHECK on text length to make single rows fail. The others cover error
 * messages, a database locked by a second connection, batches of the wrong shape and the reuse of
 * a prepared statement.
 */
#include "platform/data/query.h"
#include "hostdb/host_database.h"
#include "platform/data/connection.h"
#include "platform/errors.h"
#include "support/test_database.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using ph::BatchRows;
using ph::Query;
using ph::Variant;

const QString kInsert =
    QStringLiteral("INSERT INTO CLAUSULA_IN ( CHAVE , CARACTER, NUMERO)\nVALUES ( :CHAVE , :HABILITACAO, :QTDE )");

// The session's scratch list, whose text values hold at most 100 characters.
struct ScratchList : ::testing::Test {
    // Declared before the connection so that it outlives it: members are destroyed in reverse
    // order.
    ph::test::TestDatabase db;
    ph::Connection connection{QStringLiteral("OracleConnection")};

    void SetUp() override { db.configure(connection); }

    // The codes written under key 6, in the order they were written.
    QStringList codes() {
        Query q(connection);
        q.setSql(QStringLiteral("SELECT CARACTER, NUMERO FROM CLAUSULA_IN WHERE CHAVE = 6 ORDER BY ROWID"));
        QStringList out;
        // Joins code and number, so code 07 with quantity 1 reads "07/1" and an empty code reads
        // "/1".
        for (const auto& row : q.open().rows) out << row[0].toString() + QLatin1Char('/') + row[1].toString();
        return out;
    }

    // How many statements with this text are prepared on the connection.
    int preparedCount(const QString& text) {
        QSqlDatabase database = connection.handle();
        sqlite3* handle = ph::hostdb::nativeHandle(database);
        int count = 0;
        // Starting from null, SQLite hands out the connection's prepared statements one after
        // another. Each text that starts with the given one adds 1, so longer variants of a
        // statement are counted too.
        for (sqlite3_stmt* s = sqlite3_next_stmt(handle, nullptr); s; s = sqlite3_next_stmt(handle, s))
            count += QString::fromUtf8(sqlite3_sql(s)).startsWith(text);
        return count;
    }

    static BatchRows codeRows(const QStringList& codes) {
        // Written in lower case while the statement says :HABILITACAO: parameter names match
        // whatever their case.
        BatchRows batch{{QStringLiteral("habilitacao")}, {}};
        for (const QString& code : codes) batch.rows.append({Variant(code)});
        return batch;
    }
};

TEST_F(ScratchList, ABatchWritesAllItsRowsOrNone) {
    // One character more than the column's CHECK allows.
    const QString tooLong(101, QLatin1Char('X'));
    struct Case {
        QStringList codes;
        bool skipFailures;
        QStringList written;
        // Row numbers count from 0: with over-long codes in second and fourth place, rows 1 and 3
        // are rejected.
        QVector<int> rejected;  // -1: the batch raises
    };
    // An empty code is written like any other. In the second case "07" would fit, but it must
    // vanish with the row that fails; with skipping, the rows around the failures stay.
    const Case cases[] = {
        {{"07", "", "12"}, false, {"07/1", "/1", "12/1"}, {}},
        {{"07", tooLong, "12"}, false, {}, {-1}},
        {{"07", tooLong, "12", tooLong, "15"}, true, {"07/1", "12/1", "15/1"}, {1, 3}},
        {{"07", "12"}, true, {"07/1", "12/1"}, {}},
    };
    for (const Case& c : cases) {
        // Cuts the trace short, since an over-long code alone is 101 characters.
        SCOPED_TRACE(c.codes.join(QLatin1Char(',')).left(40).toStdString());
        {
            Query clear(connection);
            // The cases share one table and codes() reads all of key 6, so rows left by the case
            // before would be counted as this one's.
            clear.setSql(QStringLiteral("DELETE FROM CLAUSULA_IN"));
            clear.execSql();
        }
        Query insert(connection);
        insert.setSql(kInsert);
        insert.declareParam(QStringLiteral("CHAVE"), ph::ParamType::Integer);
        insert.declareParam(QStringLiteral("QTDE"), ph::ParamType::Float);
        insert.setParam(QStringLiteral("CHAVE"), Variant(6));
        insert.setParam(QStringLiteral("QTDE"), Variant(1.0));
        QVector<int> rejected;
        if (c.skipFailures) {
            for (const ph::RejectedRow& r : insert.execBatchSkippingFailures(codeRows(c.codes))) {
                rejected << r.row;
                EXPECT_TRUE(r.message.contains(QLatin1String("CHECK"))) << r.message.toStdString();
            }
        } else {
            try {
                insert.execBatch(codeRows(c.codes));
            } catch (const ph::DatabaseError& e) {
                // The raise names no row, so a single -1 stands for the whole batch.
                rejected << -1;
                EXPECT_TRUE(e.message().contains(QLatin1String("CHECK"))) << e.what();
            }
        }
        EXPECT_EQ(rejected, c.rejected);
        EXPECT_EQ(codes(), c.written);
    }
}

// A failure names what was being done and on which database before the
// database's own words.
TEST_F(ScratchList, AFailureSaysWhatWasDoneOnWhichDatabase) {
    const QString database = QLatin1Char('"') + db.path() + QStringLiteral("\": ");
    // Returns the message of the error that the work raises. Without an error it returns a text
    // that matches no expectation, so the comparison fails instead of passing unnoticed.
    const auto failure = [](const std::function<void()>& work) {
        try {
            work();
        } catch (const ph::DatabaseError& e) {
            return e.message();
        }
        return QStringLiteral("<sem erro>");
    };
    Query missing(connection);
    missing.setSql(QStringLiteral("SELECT 1 FROM TABELA_INEXISTENTE"));
    // open() is reported as reading the database, execSql() further down as running a statement on
    // it.
    EXPECT_EQ(failure([&] { missing.open(); }), QStringLiteral("Não foi possível ler o banco de dados ") + database +
                                                    "no such table: TABELA_INEXISTENTE");
    Query insert(connection);
    insert.setSql(kInsert);
    insert.setParam(QStringLiteral("CHAVE"), Variant(6));
    insert.setParam(QStringLiteral("HABILITACAO"), Variant(QString(101, QLatin1Char('X'))));
    insert.setParam(QStringLiteral("QTDE"), Variant(1.0));
    const QString refused = failure([&] { insert.execSql(); });
    // Only the start is compared, because SQLite adds the failed constraint after these words.
    EXPECT_TRUE(refused.startsWith(QStringLiteral("Não foi possível executar a instrução no banco de dados ") +
                                   database + "CHECK constraint failed"))
        << refused.toStdString();
}

// Another program writing the database makes it busy: said in Portuguese,
// with what to do, instead of SQLite's English words.
TEST_F(ScratchList, ABusyDatabaseIsSaidWithWhatToDo) {
    // A second connection to the same file under its own name, which plays the other program.
    QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gravando"));
    writer.setDatabaseName(db.path());
    ASSERT_TRUE(writer.open());
    // Takes the lock at once, without writing a row, so the insert below meets a busy database.
    ASSERT_TRUE(writer.exec(QStringLiteral("BEGIN EXCLUSIVE")).isActive());
    Query insert(connection);
    insert.setSql(kInsert);
    insert.setParam(QStringLiteral("CHAVE"), Variant(6));
    insert.setParam(QStringLiteral("HABILITACAO"), Variant(QStringLiteral("MI")));
    insert.setParam(QStringLiteral("QTDE"), Variant(1.0));
    try {
        insert.execSql();
        ADD_FAILURE() << "no error";
    } catch (const ph::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("o banco de dados está ocupado"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Tente de novo"))) << e.what();
        EXPECT_FALSE(e.message().contains(QStringLiteral("locked"))) << e.what();
    }
    writer.exec(QStringLiteral("ROLLBACK"));
    writer.close();
    // Qt expects no QSqlDatabase object to refer to a connection that is being removed, so the
    // handle is emptied first.
    writer = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("gravando"));
}

TEST_F(ScratchList, ABatchThatDoesNotFitTheStatementRunsNothing) {
    Query insert(connection);
    insert.setSql(kInsert);
    insert.setParam(QStringLiteral("CHAVE"), Variant(6));
    const BatchRows unknownName{{QStringLiteral("CODIGO")}, {{Variant("07")}}};
    // The first row is complete and only the second lacks a value. A check made row by row would
    // already have written "07", so the shape must be checked before anything runs.
    const BatchRows shortRow{{QStringLiteral("HABILITACAO"), QStringLiteral("QTDE")},
                             {{Variant("07"), Variant(1)}, {Variant("12")}}};
    for (const BatchRows& batch : {unknownName, shortRow}) {
        // Even the variant that skips failures raises here: a batch of the wrong shape is a
        // mistake of the caller, not a rejected row.
        EXPECT_THROW(insert.execBatchSkippingFailures(batch), ph::Error);
        EXPECT_TRUE(codes().isEmpty());
    }
}

TEST_F(ScratchList, AQueryKeepsItsStatementPreparedWhileTheTextStaysTheSame) {
    const QString count = QStringLiteral("SELECT COUNT(*) FROM CLAUSULA_IN WHERE CHAVE = :CHAVE");
    {
        Query q(connection);
        q.setSql(count);
        // Only the value changes between the three runs, so they must share one prepared
        // statement.
        for (int key = 1; key <= 3; ++key) {
            q.setParam(QStringLiteral("CHAVE"), Variant(key));
            EXPECT_EQ(q.open().rows.first()[0].toInt64(), 0);
        }
        EXPECT_EQ(preparedCount(QStringLiteral("SELECT COUNT(*) FROM CLAUSULA_IN")), 1);

        // A changed text is prepared again and the old statement let go.
        q.sql() << QStringLiteral("AND NUMERO IS NULL");
        q.open();
        // Both the old and the longer text start this way, so a count of 2 would mean that the old
        // statement was kept.
        EXPECT_EQ(preparedCount(QStringLiteral("SELECT COUNT(*) FROM CLAUSULA_IN")), 1);

        // The connection drops it on closing; the query prepares it again.
        connection.close();
        // Running the query also opens the closed connection again.
        EXPECT_EQ(q.open().rows.first()[0].toInt64(), 0);
    }
    // The query went out of scope while the connection is still open, so its statement must have
    // been released with it.
    EXPECT_EQ(preparedCount(QStringLiteral("SELECT COUNT(*) FROM CLAUSULA_IN")), 0);
}

}  // namespace
