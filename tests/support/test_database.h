#pragma once

#include "platform/data/connection.h"
#include "support/qt_printers.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

namespace ph::test {

// The role password the test environment sets (see test_main.cpp).
inline constexpr const char* kTestRolePassword = "VORTAROLE2024TEST";
inline constexpr const char* kTestUser = "TESTE";
inline constexpr const char* kTestPassword = "teste123";

// A fresh host database in a temporary file: the host's tables, the account
// TESTE, the VORTA_USER role with the test password, and companies 1 and 2
// that TESTE may see. Rows for a test go in through exec() on a raw
// connection that has no host session.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    QString path() const { return path_; }
    // "sqlite:<path>", the SERVER NAME of the settings text.
    QString serverName() const { return QStringLiteral("sqlite:") + path_; }
    // A settings text for the library's entry point.
    QByteArray settingsText(const QString& company = QStringLiteral("1")) const;

    QSqlDatabase raw() const;
    void exec(const QString& statement) const;

    // Points a connection at this database with the test account and the
    // host session; the caller opens it.
    void configure(ph::Connection& connection) const;

private:
    QTemporaryDir dir_;
    QString path_;
    QString rawName_;
};

// Whether a statement of the connection is still under way (not read to its
// end nor let go): SQLite drops no table while one is.
bool statementUnderWay(ph::Connection& connection);

}  // namespace ph::test
