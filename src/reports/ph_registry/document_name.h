#pragma once

#include <QDate>
#include <QString>

namespace ph {

// The name a day's R10 goes under as a print job and as the title of its
// PDF: the report's name with the production line and the slaughter date,
// as the page prints them.
QString registryDocumentName(const QString& line, const QString& slaughterDate);

// The file a day's R10 is proposed and exported to: R10-<line id>-<yyyy-mm-dd>.pdf.
QString registryPdfFileName(double lineId, const QDate& slaughterDay);

}  // namespace ph
