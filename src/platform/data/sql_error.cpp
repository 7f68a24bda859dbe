#include "platform/data/sql_error.h"

#include <QSqlError>

namespace ph {

QString databaseErrorText(const QSqlError& error) {
    const QString database = error.databaseText().trimmed();
    if (!database.isEmpty()) return database;
    const QString driver = error.driverText().trimmed();
    if (!driver.isEmpty()) return driver;
    return QStringLiteral("O banco de dados recusou a operação sem informar o motivo.");
}

}  // namespace ph
