/*
 * Builds a populated host database in a temporary file and offers two ways in: a raw connection
 * for preparing rows, and the account details for a connection under test. The raw connection
 * lives in Qt's registry and is looked up by name at each use. It must therefore be registered and
 * opened before the constructor's first exec().
 */
#include "support/test_database.h"

#include "hostdb/host_database.h"
#include "platform/data/query.h"

#include <QAtomicInt>

namespace ph::test {

namespace {

// Qt replaces a connection when its name is added again, so databases alive together need
// different names: test-raw-0, then test-raw-1.
QString uniqueName() {
    static QAtomicInt counter;
    return QStringLiteral("test-raw-%1").arg(counter.fetchAndAddRelaxed(1));
}

}  // namespace

TestDatabase::TestDatabase() : path_(dir_.filePath(QStringLiteral("host.sqlite"))), rawName_(uniqueName()) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), rawName_);
    db.setDatabaseName(path_);
    db.open();
    // A throw-away file: no need to wait for the disk.
    exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    exec(QStringLiteral("PRAGMA synchronous = OFF"));
    hostdb::createSchema(db);
    hostdb::createAccount(db, QString::fromLatin1(kTestUser), QString::fromLatin1(kTestPassword));
    hostdb::setRolePassword(db, QString::fromLatin1(kTestRolePassword));
    exec(
        QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, NOME, SIF, CIDADE, UF) VALUES "
                       "(1, 'Frigorífico Teste', '1234', 'Barretos', 'SP'),"
                       "(2, 'Frigorífico Filial', '5678', 'Cuiabá', 'MT')"));
    hostdb::grantCompany(db, QString::fromLatin1(kTestUser), 1);
    hostdb::grantCompany(db, QString::fromLatin1(kTestUser), 2);
}

TestDatabase::~TestDatabase() {
    {
        // The false keeps Qt from reopening the connection just to close it. The handle must go
        // out of scope before removeDatabase(), which otherwise finds the connection still in use.
        QSqlDatabase db = QSqlDatabase::database(rawName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(rawName_);
}

QByteArray TestDatabase::settingsText(const QString& company) const {
    return QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\nDEFAULT COMPANY=%4\r\n")
        .arg(serverName(), QLatin1String(kTestUser), QLatin1String(kTestPassword), company)
        .toLocal8Bit();
}

QSqlDatabase TestDatabase::raw() const { return QSqlDatabase::database(rawName_, false); }

void TestDatabase::exec(const QString& statement) const {
    QSqlDatabase db = raw();
    hostdb::exec(db, statement);
}

void TestDatabase::configure(ph::Connection& connection) const {
    connection.setDatabase(serverName());
    connection.setUserName(QString::fromLatin1(kTestUser));
    connection.setPassword(QString::fromLatin1(kTestPassword));
    // The account is read from the connection when the callback runs, not captured here.
    connection.setSqliteSetup(
        [](QSqlDatabase& db, const ph::Connection& c) { hostdb::openSession(db, c.userName(), c.password()); });
}

// The DROP is the probe, and a database error from it counts as yes. SOBRA then stays behind,
// which is why the CREATE accepts an existing table. A failing CREATE is outside the try and
// reaches the caller.
bool statementUnderWay(ph::Connection& connection) {
    ph::Query q(connection);
    q.setSql(QStringLiteral("CREATE TABLE IF NOT EXISTS SOBRA (X)"));
    q.execSql();
    q.setSql(QStringLiteral("DROP TABLE SOBRA"));
    try {
        q.execSql();
        return false;
    } catch (const ph::DatabaseError&) {
        return true;
    }
}

}  // namespace ph::test
