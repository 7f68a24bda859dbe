#include "hostdb/host_database.h"

#include "hostdb/host_functions.h"
#include "platform/data/sql_error.h"
#include "platform/errors.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace ph::hostdb {

namespace {

void execBound(QSqlDatabase& database, const QString& statement, const QVariantList& values) {
    QSqlQuery q(database);
    if (!q.prepare(statement)) throw DatabaseError(databaseErrorText(q.lastError()));
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) throw DatabaseError(databaseErrorText(q.lastError()));
}

}  // namespace

void exec(QSqlDatabase& database, const QString& statement) {
    QSqlQuery q(database);
    if (!q.exec(statement)) throw DatabaseError(databaseErrorText(q.lastError()));
}

sqlite3* nativeHandle(QSqlDatabase& database) {
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral("A conexão não é um banco SQLite."));
    return *static_cast<sqlite3* const*>(handle.constData());
}

QString passwordDigest(const QString& password) {
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void createSchema(QSqlDatabase& database) {
    QFile file(QStringLiteral(":/hostdb/resources/schema.sql"));
    if (!file.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("Esquema do banco de demonstração ausente."));
    const QString script = QString::fromUtf8(file.readAll());
    // Statements end with ";" at the end of a line; comments are whole lines.
    QString statement;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--"))) continue;
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            exec(database, statement.trimmed().chopped(1));
            statement.clear();
        }
    }
}

void createAccount(QSqlDatabase& database, const QString& user, const QString& password) {
    execBound(database, QStringLiteral("INSERT OR REPLACE INTO CONTA_USUARIO (USUARIO, SENHA_HASH) VALUES (?, ?)"),
              {user.toUpper(), passwordDigest(password)});
}

void setRolePassword(QSqlDatabase& database, const QString& password) {
    execBound(database, QStringLiteral("INSERT OR REPLACE INTO PAPEL (PAPEL, SENHA_HASH) VALUES ('VORTA_USER', ?)"),
              {passwordDigest(password)});
}

void grantCompany(QSqlDatabase& database, const QString& user, int company) {
    execBound(database,
              QStringLiteral("INSERT OR REPLACE INTO PERMISSAO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (?, ?)"),
              {user.toUpper(), company});
}

void setServerClockOffset(QSqlDatabase& database, qint64 seconds) {
    execBound(database, QStringLiteral("UPDATE RELOGIO_SERVIDOR SET DESLOCAMENTO_SEGUNDOS = ?"), {seconds});
}

void openSession(QSqlDatabase& database, const QString& user, const QString& password) {
    {
        QSqlQuery q(database);
        bool read = q.prepare(QStringLiteral("SELECT SENHA_HASH FROM CONTA_USUARIO WHERE USUARIO = ?"));
        if (read) {
            q.addBindValue(user.toUpper());
            read = q.exec();
        }
        if (!read) {
            // A file without the host's tables is some other SQLite file: say
            // so, with SQLite's reason; a locked or damaged file says only
            // what SQLite said.
            const QSqlError error = q.lastError();
            const QString reason = databaseErrorText(error);
            if (error.nativeErrorCode() != QString::number(SQLITE_ERROR)) throw DatabaseError(reason);
            throw DatabaseError(
                QStringLiteral("o arquivo não é um banco de dados do sistema hospedeiro (%1).").arg(reason));
        }
        if (!q.next() || q.value(0).toString() != passwordDigest(password))
            throw DatabaseError(QStringLiteral("ORA-01017: invalid username/password; logon denied"));
    }
    sqlite3* handle = nativeHandle(database);
    // Behave as the host's database does: LIKE tells letter case apart, and a
    // double-quoted name is always an identifier, never a string.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    exec(database, QStringLiteral("PRAGMA case_sensitive_like = ON"));
    registerHostFunctions(handle, user.toUpper());
    // The scratch lists are private to the session, as a TEMP table. Temporary
    // storage spills to a file past the page cache: a chamber opening's
    // readings are sorted once and read as its section prints, and a long
    // opening must not stay in memory while it does.
    exec(database, QStringLiteral("PRAGMA temp_store = FILE"));
    exec(database, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS CLAUSULA_IN ("
                                  " CHAVE NUMBER(10,0) NOT NULL, NUMERO NUMBER, DATA DATE,"
                                  " CARACTER VARCHAR2(100) CHECK (CARACTER IS NULL OR length(CARACTER) <= 100))"));
    exec(database, QStringLiteral("CREATE INDEX IF NOT EXISTS temp.IX_CLAUSULA_IN ON CLAUSULA_IN (CHAVE)"));
}

}  // namespace ph::hostdb
