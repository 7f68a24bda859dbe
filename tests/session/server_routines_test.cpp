/*
 * Runs the free functions of the session's server routines on a test database. They take no
 * connection argument, so the fixture opens the module's connection and publishes the module in
 * Global_Library for them. The tests then read back CLAUSULA_IN, or change the database through a
 * raw handle, and check what the functions return or throw.
 */
#include "session/server_routines.h"
#include "hostdb/demo_plant.h"
#include "hostdb/host_database.h"
#include "platform/data/query.h"
#include "platform/data/variant.h"
#include "platform/errors.h"
#include "session/global_library.h"
#include "support/test_database.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The library-wide data module on a test database, connected with company 1.
struct ServerRoutines : ::testing::Test {
    ph::test::TestDatabase db;
    TGlobal_Library module{nullptr};

    // The company parameter has to be set before open(), because the connect reads it to choose
    // the session's company.
    void SetUp() override {
        db.configure(module.DBXConnection);
        module.DBXConnection.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
        module.DBXConnection.open();
        Global_Library = &module;
    }
    // The module dies with the fixture, so the global pointer is cleared before it can dangle.
    void TearDown() override { Global_Library = nullptr; }

    // The scratch rows of a key as "NUMERO|DATA|CARACTER" texts.
    QStringList rows(int key) {
        ph::Query q(module.DBXConnection);
        // Sorting by ROWID lets a test compare the list with the order of its inserts.
        q.setSql(QStringLiteral("SELECT NUMERO, DATA, CARACTER FROM CLAUSULA_IN WHERE CHAVE = :K ORDER BY ROWID"));
        q.setParam(QStringLiteral("K"), key);
        QStringList out;
        for (const auto& r : q.open().rows)
            out << QStringLiteral("%1|%2|%3")
                       .arg(r[0].value().toString(),
                            r[1].isNull() ? QString()
                                          : r[1].toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
                            r[2].value().toString());
        return out;
    }
};

TEST_F(ServerRoutines, InsereClausulaInWritesTheColumnOfTheValuesType) {
    // Each call fills one of the three columns and leaves the others null, hence the empty fields
    // in the expected texts. The quote in AB'C must come back unchanged.
    InsereClausulaIn(7, std::int32_t(12));
    InsereClausulaIn(7, std::int16_t(3));
    InsereClausulaIn(7, 2.5);
    InsereClausulaIn(7, ph::Variant::currency(1.25));
    InsereClausulaIn(7, QStringLiteral("AB'C"));
    InsereClausulaIn(7, QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
    EXPECT_EQ(rows(7), QStringList({"12||", "3||", "2.5||", "1.25||", "||AB'C", "|2026-12-15T00:00:00|"}));
}

TEST_F(ServerRoutines, InsereClausulaInRefusesOtherTypesBeforeSendingAnything) {
    // Several of these are near misses of accepted types: integers of 64 bits, 8 bits or without
    // sign beside the accepted 32 and 16 bits, an integer by reference, and an OLE string beside
    // the Unicode one.
    const ph::Variant refused[] = {ph::Variant(true),
                                   ph::Variant(qint64(5)),
                                   ph::Variant::null(),
                                   ph::Variant(),
                                   ph::Variant(std::int8_t(1)),
                                   ph::Variant(std::uint32_t(1)),
                                   ph::Variant::withType(ph::varInteger | ph::varByRef, 1),
                                   ph::Variant::withType(ph::varOleStr, QStringLiteral("x"))};
    for (const ph::Variant& v : refused) {
        try {
            InsereClausulaIn(8, v);
            // ADD_FAILURE notes the type and lets the loop go on, where FAIL would leave the test
            // at the first one.
            ADD_FAILURE() << "type " << v.type() << " accepted";
        } catch (const ph::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Tipo de dado inválido!"));
        }
    }
    // An error raised only after the insert would leave a row under key 8.
    EXPECT_TRUE(rows(8).isEmpty());
}

TEST_F(ServerRoutines, LimpaClausulaInClearsOnlyItsKey) {
    LimpaClausulaIn(3);  // no rows: no error
    InsereClausulaIn(3, QStringLiteral("EU"));
    // Key 4 gets a row so that a delete without the key condition would show.
    InsereClausulaIn(4, 15);
    LimpaClausulaIn(3);
    EXPECT_TRUE(rows(3).isEmpty());
    EXPECT_EQ(rows(4).size(), 1);
}

TEST_F(ServerRoutines, ATextLongerThanTheColumnIsRefusedByTheDatabase) {
    InsereClausulaIn(5, QStringLiteral("ok"));
    // The 101 characters get as far as the database, whose error reaches the caller as
    // ph::DatabaseError.
    EXPECT_THROW(InsereClausulaIn(5, QString(101, QLatin1Char('x'))), ph::DatabaseError);
    EXPECT_EQ(rows(5).size(), 1);
}

TEST_F(ServerRoutines, LogotipoEmpresaGivesTheBitmapOrNone) {
    EXPECT_FALSE(LogotipoEmpresa().has_value());  // company 1 has no logo

    QSqlDatabase raw = db.raw();
    QSqlQuery q(raw);
    q.prepare(QStringLiteral("UPDATE EMPRESA SET LOGOTIPO = ? WHERE CODIGO_EMPRESA = ?"));
    q.addBindValue(ph::hostdb::demoLogoBitmap(QStringLiteral("Frigorífico Teste")));
    q.addBindValue(1);
    ASSERT_TRUE(q.exec());
    const std::optional<QImage> logo = LogotipoEmpresa();
    // ASSERT ends the test here if there is no logo, since the next line dereferences the
    // optional.
    ASSERT_TRUE(logo.has_value());
    EXPECT_FALSE(logo->isNull());

    // After exec() the positional binding starts again at the first placeholder, so the prepared
    // update can be reused with new values.
    q.addBindValue(QByteArray("not a bitmap"));
    q.addBindValue(1);
    ASSERT_TRUE(q.exec());
    EXPECT_FALSE(LogotipoEmpresa().has_value());

    module.SetEmpresa(99);  // no company row
    EXPECT_FALSE(LogotipoEmpresa().has_value());
    // Closing first forces the routine to connect again, this time to a path that fails; it
    // answers with no logo instead of an exception.
    module.DBXConnection.close();
    module.DBXConnection.setDatabase(QStringLiteral("sqlite:/nao/existe"));  // failing connect
    EXPECT_FALSE(LogotipoEmpresa().has_value());
}

TEST_F(ServerRoutines, DataHoraServidorReadsTheServersOwnClock) {
    QSqlDatabase raw = db.raw();
    ph::hostdb::setServerClockOffset(raw, 3 * 3600);
    // The server's clock reads as wall-clock fields, as the computer's does.
    const auto localClock = [] { return ph::naiveDateTime(QDateTime::currentDateTime()); };
    // The extra second each way allows for a server time cut to whole seconds: at 10:00:00.7 the
    // server may say 13:00:00, which is still after the bound of 12:59:59.7.
    const QDateTime before = localClock().addSecs(3 * 3600 - 1);
    const QDateTime server = DataHoraServidor();
    const QDateTime after = localClock().addSecs(3 * 3600 + 1);
    EXPECT_GE(server, before);
    EXPECT_LE(server, after);
}

}  // namespace
