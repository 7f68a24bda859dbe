#pragma once

#include "platform/data/connection.h"

#include <QString>

namespace ph {

// The report's statement catalogue: :/reports/ph_registry/sql/<dialect>/.
inline const QString kReportSubsystem = QStringLiteral("reports/ph_registry");

// The scratch keys under which the lookups find the codes of their list, to
// leave them out.
inline constexpr qint32 kQualificationLookupKey = 3;
inline constexpr qint32 kLotLookupKey = 4;
inline constexpr qint32 kChamberLookupKey = 1;

// The lookup statements of the parameter window, in the connection's dialect.
// The company code goes in as a number and the slaughter date as the
// day/month/year text the window shows, quoted as a string literal; nothing
// else of the user's reaches the text.
QString qualificationLookupSql(Engine engine);
QString lotLookupSql(Engine engine, qint64 codigoEmpresa, const QString& dataAbate);
QString chamberLookupSql(Engine engine, qint64 codigoEmpresa, const QString& dataAbate);

}  // namespace ph
