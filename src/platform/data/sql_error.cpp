/*
 * Turns a failed operation's QSqlError into one user-facing text, taking the first source that has
 * something to say: database, driver, then a fixed sentence. SQLite's lock errors are replaced by
 * advice on what to do.
 */
#include "platform/data/sql_error.h"

#include <QSqlError>

namespace ph {

QString databaseErrorText(const QSqlError& error) {
    // Trimmed before the tests, so a text of blanks counts as empty.
    QString database = error.databaseText().trimmed();
    // SQLite's words when another connection holds the file for writing.
    if (database.startsWith(QLatin1String("database is locked")) ||
        database.startsWith(QLatin1String("database table is locked")))
        return QStringLiteral(
            "o banco de dados está ocupado: outro programa está gravando nele neste momento (outra "
            "cópia do sistema ou do exportador, o gerador do banco de demonstração, um editor de "
            "SQLite). Tente de novo em alguns instantes; se continuar ocupado, feche o programa que o "
            "mantém aberto para gravação.");
    if (!database.isEmpty()) return database;
    QString driver = error.driverText().trimmed();
    if (!driver.isEmpty()) return driver;
    return QStringLiteral("O banco de dados recusou a operação sem informar o motivo.");
}

}  // namespace ph
