#pragma once

#include "platform/report/page_model.h"

#include <QImage>
#include <QString>

class QPrinter;

namespace ph::report {

// Where a report goes to file unless the user names another place.
QString defaultPdfFileName();

// Writes every page to a PDF file on the report's paper, fonts embedded as
// subsets. Raises ph::Error when the file cannot be written.
void writePdf(const Document& document, const QString& fileName);

// Prints on the report's paper, the pages of the printer's page range (all
// when it has none). Raises ph::Error when the printer cannot start.
void print(const Document& document, QPrinter& printer);

// One page as a picture, e.g. for the screen, white paper.
QImage renderPage(const Document& document, int pageIndex, int dotsPerInch);

}  // namespace ph::report
