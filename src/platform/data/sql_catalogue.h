#pragma once

#include "platform/data/connection.h"

#include <QString>
#include <QStringList>

namespace ph {

// Statements live as embedded files, one text per dialect:
//   :/<subsystem>/sql/oracle/<NAME>.sql   the system's Oracle text, exactly
//   :/<subsystem>/sql/sqlite/<NAME>.sql   the same statement for the embedded engine
// A file's last line break is not part of the statement.
QString sqlText(const QString& subsystem, const QString& name, Engine engine);
QStringList sqlNames(const QString& subsystem, Engine engine);
QString dialectName(Engine engine);

}  // namespace ph
