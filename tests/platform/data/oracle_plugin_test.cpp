/*
 * Points Qt at an Oracle plug-in that cannot be loaded and checks that opening a connection fails
 * with a message naming the driver, the database and the client library.
 */
#include "platform/data/connection.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace {

// Qt's Oracle plug-in is installed but a library it needs is not: the
// connection says which, instead of Qt's "Driver not loaded".
TEST(OracleDriverPlugin, AClientLibraryThatDoesNotLoadIsNamed) {
    const QString plugins = QStringLiteral(PH_UNLOADABLE_OCI_PLUGINS);
    QCoreApplication::addLibraryPath(plugins);
    // Library paths belong to the whole process, so the guard takes this one out again even when
    // an assertion returns early.
    const auto restore = qScopeGuard([&plugins] { QCoreApplication::removeLibraryPath(plugins); });
    // Qt lists a plug-in without loading it, so the driver counts as available here and the
    // failure only shows on open.
    ASSERT_TRUE(QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI")));

    ph::Connection connection(QStringLiteral("OraclePlugin"));
    connection.setDatabase(QStringLiteral("PRODUCAO"));
    connection.setUserName(QStringLiteral("VORTA"));
    connection.setPassword(QStringLiteral("segredo"));
    try {
        connection.open();
        FAIL() << "a driver that did not load must fail the connect";
    } catch (const ph::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("QOCI) não pôde ser carregado"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"PRODUCAO\""))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral(PH_UNLOADABLE_OCI_CLIENT))) << e.what();
    }
    EXPECT_FALSE(connection.isConnected());
}

}  // namespace
