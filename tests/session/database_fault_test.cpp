/*
 * Opens the session's connection on SQLite files that are damaged, locked, out of reach or oddly
 * named, and checks the message the user would get. Each test prepares a file, points a connection
 * at it and passes it to openFailure(), which turns the outcome into text. After the damage and
 * the lock the connection must also report that it is not connected.
 */
#include "platform/errors.h"
#include "session/global_library.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using ph::test::TestDatabase;

// The message the session set-up raises when opening on a broken database.
QString openFailure(ph::Connection& connection) {
    // Only a DatabaseError is turned into text; an exception of another kind leaves the helper and
    // fails the test.
    try {
        connection.open();
    } catch (const ph::DatabaseError& e) {
        return e.message();
    }
    // Stands for a successful open, so a case that wrongly opens shows this text in its failure.
    return QStringLiteral("<abriu>");
}

void overwrite(const QString& path, qint64 offset, const QByteArray& bytes) {
    // Read-write mode keeps the rest of the file: only the bytes from the offset on are replaced,
    // which leaves the damage where the case wants it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A database that cannot be read says why, in the database's own words.
TEST(SessionOnABrokenDatabase, SaysWhatTheDatabaseSaid) {
    // The damage goes from the whole file to one spot. SQLite's header takes the first 100 bytes
    // and begins with a 16-byte signature: cutting the file to 60 bytes leaves part of a header,
    // overwriting bytes 0 to 15 spoils the signature, and writing from byte 100 keeps the header
    // but ruins the schema page behind it.
    const struct {
        const char* name;
        std::function<void(const TestDatabase&)> breakIt;
        const char* said;
    } cases[] = {
        {"arquivo que não é banco",
         [](const TestDatabase& db) {
             QFile file(db.path());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write(QByteArray(8192, 'x'));
         },
         "file is not a database"},
        {"cabeçalho truncado", [](const TestDatabase& db) { ASSERT_TRUE(QFile::resize(db.path(), 60)); }, "malformed"},
        {"cabeçalho corrompido", [](const TestDatabase& db) { overwrite(db.path(), 0, QByteArray(16, '\x7f')); },
         "file is not a database"},
        {"página do esquema corrompida",
         [](const TestDatabase& db) { overwrite(db.path(), 100, QByteArray(400, '\x5a')); }, "malformed"},
    };
    for (const auto& c : cases) {
        TestDatabase db;
        ph::Connection connection(QStringLiteral("teste"));
        db.configure(connection);
        {
            // The test's own connection is closed before the file is damaged, and the handle goes
            // out of scope with the block.
            QSqlDatabase raw = db.raw();
            raw.close();
        }
        c.breakIt(db);
        const QString message = openFailure(connection);
        EXPECT_TRUE(message.contains(QLatin1String(c.said))) << c.name << ": " << message.toStdString();
        EXPECT_FALSE(connection.isConnected()) << c.name;
    }
}

TEST(SessionOnABrokenDatabase, ALockedDatabaseSaysItIsLocked) {
    TestDatabase db;
    ph::Connection connection(QStringLiteral("teste"));
    db.configure(connection);
    // A second connection holds the exclusive lock until its COMMIT below.
    QSqlQuery lock(db.raw());
    ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));

    // In the user's language, with what to do about it.
    const QString failure = openFailure(connection);
    EXPECT_TRUE(failure.startsWith(
        QStringLiteral("Não foi possível abrir o banco de dados \"%1\": o banco de dados está ocupado").arg(db.path())))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("Tente de novo"))) << failure.toStdString();
    EXPECT_FALSE(connection.isConnected());

    ASSERT_TRUE(lock.exec(QStringLiteral("COMMIT")));
    // The same connection object opens once the lock is gone, so the failed attempt has left
    // nothing behind that blocks a retry.
    connection.open();
    EXPECT_TRUE(connection.isConnected());
}

// Only a path that does not exist is "não encontrado"; a path that cannot be
// reached says why.
TEST(SessionOnABrokenDatabase, APathThatCannotBeReachedIsNotMissing) {
    QTemporaryDir dir;
    const QString loop = dir.filePath(QStringLiteral("laço"));
    // A link that points to itself: following it never ends, so the system reports too many
    // symbolic links instead of a missing file.
    ASSERT_TRUE(QFile::link(loop, loop));
    const struct {
        QString path;
        const char* said;
    } cases[] = {
        {dir.filePath(QStringLiteral("nenhum.sqlite")), "não encontrado"},
        {loop + QStringLiteral("/host.sqlite"), "symbolic links"},
        {dir.path(), "não é um arquivo"},
    };
    for (const auto& c : cases) {
        ph::Connection connection(QStringLiteral("teste"));
        connection.setDatabase(QStringLiteral("sqlite:") + c.path);
        const QString message = openFailure(connection);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.said))) << message.toStdString();
        EXPECT_TRUE(message.contains(c.path)) << message.toStdString();
    }
}

// The file is opened without create, as a URI: characters a URI reserves are
// part of the file's name.
TEST(SessionOnABrokenDatabase, APathWithTheCharactersOfAUriOpensThatFile) {
    TestDatabase db;
    {
        // Closed first, so that the copy below is taken from a file this connection no longer
        // holds open.
        QSqlDatabase raw = db.raw();
        raw.close();
    }
    QTemporaryDir dir;
    // Unescaped, the # would end the path and ?mode=ro&x would be read as options; the % would
    // start an escape.
    const QString odd = dir.filePath(QStringLiteral("planta 50% #1?mode=ro&x.sqlite"));
    ASSERT_TRUE(QFile::copy(db.path(), odd));
    ph::Connection connection(QStringLiteral("teste"));
    db.configure(connection);
    connection.setDatabase(QStringLiteral("sqlite:") + odd);
    EXPECT_EQ(openFailure(connection), QStringLiteral("<abriu>"));
    // The copy is still the only file in the folder, so no second one was made under a shortened
    // name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({QFileInfo(odd).fileName()}));
}

}  // namespace
