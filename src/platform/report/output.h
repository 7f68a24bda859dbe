#pragma once

#include "platform/report/page_model.h"

#include <QImage>
#include <QString>

#include <functional>

class QPrinter;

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

// Told before each page is printed: the page's place among the pages being
// printed (from 1) and their count; false stops the printing.
using PrintProgress = std::function<bool(int page, int pageCount)>;

// Prints on the report's paper, the pages of the printer's page range (all
// when it has none); a print to a PDF file goes to the file as writePdf
// writes it. Raises ph::Error when the printer cannot start or the file is
// refused. Returns
// false when the progress stopped it; the printer's job is then aborted.
bool print(const Document& document, QPrinter& printer, const PrintProgress& progress = {});

// The size in pixels of a page at `dotsPerInch`, at least one pixel each way.
QSize pagePixelSize(const PageSetup& setup, double dotsPerInch);

// One page as a picture of pagePixelSize() on paper of the given colour, for
// the screen (any zoom: fonts take whole dots per inch, the rest is a scale)
// or for checking colours.
QImage renderPage(const Document& document, int pageIndex, double dotsPerInch, const QColor& paper = Qt::white);

}  // namespace ph::report
