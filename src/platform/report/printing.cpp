#include "platform/report/printing.h"

#include "platform/errors.h"
#include "platform/files/checked_copy.h"
#include "platform/files/output_target.h"
#include "platform/report/page_model.h"
#include "platform/report/renderer.h"

#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>

#include <algorithm>

namespace ph::report {

namespace {

// Pages first to last on the printer; false when the progress cancels.
bool printPages(const Document& document, QPrinter& printer, int first, int last, const PrintProgress& progress) {
    QPainter painter;
    if (!painter.begin(&printer)) throw Error(QStringLiteral("Não foi possível iniciar a impressão."));
    PagePainter pages(document, printer);
    for (int number = first; number <= last; ++number) {
        if (progress && !progress(number - first + 1, last - first + 1)) {
            printer.abort();
            return false;
        }
        if (number > first) printer.newPage();
        pages.paint(painter, number - 1);
    }
    if (!painter.end()) throw Error(QStringLiteral("Não foi possível concluir a impressão."));
    return true;
}

}  // namespace

bool print(const Document& document, QPrinter& printer, const PrintProgress& progress) {
    printer.setDocName(document.setup().documentName);
    printer.setPageLayout(document.setup().pageLayout());
    printer.setFullPage(true);
    int first = 1;
    int last = document.pageCount();
    if (printer.printRange() == QPrinter::PageRange) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage());
    }
    if (first > last) return true;
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    if (file.isEmpty() || CheckedCopy::isOpenCopy(file)) return printPages(document, printer, first, last, progress);

    // Qt's PDF output never reports a failed write, nor can it be aborted: the
    // pages go into a checked copy, and a cancelled or failed print leaves the
    // file the user chose as it was. A file no report may replace is refused
    // before anything is written.
    OutputFile output(file);
    bool printed = false;
    {
        CheckedCopy copy(output.pending());
        printer.setOutputFileName(copy.path());
        const auto restore = qScopeGuard([&] { printer.setOutputFileName(file); });
        printed = printPages(document, printer, first, last, progress);
        copy.finish();
    }
    if (printed) output.publish();
    return printed;
}

}  // namespace ph::report
