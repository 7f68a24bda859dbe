#pragma once

#include "platform/report/page_model.h"

#include <QImage>
#include <QString>

namespace ph::report {

// The folder a PDF is proposed in: the one the user last saved or printed a
// PDF to while the library is loaded, else firstPdfFolder().
QString pdfFolder();
// The user's documents folder when it exists, else the home folder.
QString firstPdfFolder();
// Remembers the folder of a PDF file the user chose, for the next proposal.
void rememberPdfFolder(const QString& fileName);
// A file name proposed in pdfFolder().
QString proposedPdfPath(const QString& fileName);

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
// The part of that picture within `part` (in its pixels), drawn alone: a
// piece of a page zoomed far in costs only its own pixels.
QImage renderPagePart(const Document& document, int pageIndex, double dotsPerInch, const QRect& part,
                      const QColor& paper = Qt::white);

}  // namespace ph::report
