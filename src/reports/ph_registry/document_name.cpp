#include "reports/ph_registry/document_name.h"

namespace ph {

QString registryDocumentName(const QString& line, const QString& slaughterDate) {
    return QStringLiteral("R10 - Registro de pH em Meias Carcaças - %1 - %2").arg(line.trimmed(), slaughterDate);
}

}  // namespace ph
