#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <sqlite3.h>

namespace ph::hostdb {

// The embedded stand-in of the host's database: one SQLite file holding the
// host's tables under their table names, with the host's packages and
// functions registered on every connection.

// Creates the host's tables in an empty database.
void createSchema(QSqlDatabase& database);

// Grants the database account and the VORTA_USER role, keeping only digests.
void createAccount(QSqlDatabase& database, const QString& user, const QString& password);
void setRolePassword(QSqlDatabase& database, const QString& password);
void grantCompany(QSqlDatabase& database, const QString& user, int company);

// Puts the server's clock the given number of seconds away from this computer's.
void setServerClockOffset(QSqlDatabase& database, qint64 seconds);

// Makes an opened connection a session of the host database: checks the
// login, registers the host's functions and creates the session's scratch
// table. Raises the database's error when the login is refused.
void openSession(QSqlDatabase& database, const QString& user, const QString& password);

QString passwordDigest(const QString& password);

// The SQLite handle under an open Qt connection; raises when it is not SQLite.
sqlite3* nativeHandle(QSqlDatabase& database);

// Runs one statement, raising a DatabaseError when it fails.
void exec(QSqlDatabase& database, const QString& statement);

}  // namespace ph::hostdb
