#pragma once

#include <QString>

class QSqlError;

namespace ph {

// What the database said about a failure, else what the driver said, never
// an empty text.
QString databaseErrorText(const QSqlError& error);

}  // namespace ph
