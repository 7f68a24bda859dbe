/*
 * Builds the register's title and PDF file name; arg() fills both places in one pass, so a %2
 * within the line's text stays.
 */
#include "reports/ph_registry/document_name.h"

namespace ph {

QString registryDocumentName(const QString& line, const QString& slaughterDate) {
    return QStringLiteral("R10 - Registro de pH em Meias Carcaças - %1 - %2").arg(line.trimmed(), slaughterDate);
}

QString registryPdfFileName(double lineId, const QDate& slaughterDay) {
    return QStringLiteral("R10-%1-%2.pdf").arg(QString::number(lineId, 'g', 15), slaughterDay.toString(Qt::ISODate));
}

}  // namespace ph
