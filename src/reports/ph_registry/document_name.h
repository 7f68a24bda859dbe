#pragma once

#include <QString>

namespace ph {

// The name a day's R10 goes under as a print job and as the title of its
// PDF: the report's name with the production line and the slaughter date,
// as the page prints them.
QString registryDocumentName(const QString& line, const QString& slaughterDate);

}  // namespace ph
