#pragma once

#include "platform/report/page_model.h"

#include <QImage>
#include <QString>

namespace ph::report {

// Where a report goes to file unless the user names another place: its
// document name as a PDF in the user's documents folder.
QString defaultPdfFileName(const QString& documentName = QStringLiteral("Report"));

// Writes every page to a PDF file on the report's paper, fonts embedded as
// subsets: every write checked, the file put at `fileName` in one step when
// complete. Raises ph::Error when the file cannot be written or is one no
// report may replace (checkedOutputPath), leaving the file at `fileName` as
// it was.
void writePdf(const Document& document, const QString& fileName);

// The size in pixels of a page at `dotsPerInch`, at least one pixel each way.
QSize pagePixelSize(const PageSetup& setup, double dotsPerInch);

// One page as a picture of pagePixelSize() on paper of the given colour, for
// the screen (any zoom: fonts take whole dots per inch, the rest is a scale)
// or for checking colours.
QImage renderPage(const Document& document, int pageIndex, double dotsPerInch, const QColor& paper = Qt::white);

}  // namespace ph::report
