#pragma once

#include <functional>

class QPrinter;

namespace ph::report {

class Document;

// Told before each page is printed: the page's place among the pages being
// printed (from 1) and their count; false stops the printing.
using PrintProgress = std::function<bool(int page, int pageCount)>;

// Prints on the report's paper, the pages of the printer's page range (all
// when it has none); a print to a PDF file goes to the file as writePdf
// writes it. Raises ph::Error when the printer cannot start or the file is
// refused. Returns
// false when the progress stopped it; the printer's job is then aborted.
bool print(const Document& document, QPrinter& printer, const PrintProgress& progress = {});

}  // namespace ph::report
