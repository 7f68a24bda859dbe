#include "platform/report/output.h"

#include "platform/errors.h"
#include "platform/files/checked_copy.h"
#include "platform/files/output_target.h"
#include "platform/report/renderer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QScopeGuard>
#include <QStandardPaths>

namespace ph::report {

namespace {

QString& lastPdfFolder() {
    static QString folder;
    return folder;
}

}  // namespace

QString pdfFolder() { return lastPdfFolder().isEmpty() ? firstPdfFolder() : lastPdfFolder(); }

QString firstPdfFolder() {
    // A folder that does not exist would only be refused as not writable.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void rememberPdfFolder(const QString& fileName) { lastPdfFolder() = QFileInfo(fileName).absolutePath(); }

QString proposedPdfPath(const QString& fileName) { return QDir(pdfFolder()).filePath(fileName); }

void writePdf(const Document& document, const QString& fileName) {
    const auto failed = [&] {
        return Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(QDir::toNativeSeparators(fileName)));
    };
    // Qt's PDF output never reports a failed write: it writes into a checked
    // copy, and the file replaces the one at `fileName` only when complete.
    OutputFile file(fileName);
    CheckedCopy copy(file.pending());
    {
        QPdfWriter writer(copy.path());
        writer.setTitle(document.setup().documentName);
        // The pages are laid out from the paper's corner; margins are part of the layout.
        QPageLayout layout = document.setup().pageLayout();
        layout.setMode(QPageLayout::FullPageMode);
        writer.setPageLayout(layout);
        QPainter painter;
        if (!painter.begin(&writer)) throw failed();
        for (int index = 0; index < document.pageCount(); ++index) {
            if (index > 0) writer.newPage();
            paintPage(painter, document, index);
        }
        if (!painter.end()) throw failed();
    }
    copy.finish();
    file.publish();
}

namespace {

// Pages first to last on the printer; false when the progress cancels.
bool printPages(const Document& document, QPrinter& printer, int first, int last, const PrintProgress& progress) {
    QPainter painter;
    if (!painter.begin(&printer)) throw Error(QStringLiteral("Não foi possível iniciar a impressão."));
    for (int number = first; number <= last; ++number) {
        if (progress && !progress(number - first + 1, last - first + 1)) {
            printer.abort();
            return false;
        }
        if (number > first) printer.newPage();
        paintPage(painter, document, number - 1);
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

QSize pagePixelSize(const PageSetup& setup, double dotsPerInch) {
    const QSizeF paper = setup.paperSize() / 25.4 * dotsPerInch;
    return {std::max(1, qRound(paper.width())), std::max(1, qRound(paper.height()))};
}

QImage renderPage(const Document& document, int pageIndex, double dotsPerInch, const QColor& paper) {
    QImage image(pagePixelSize(document.setup(), dotsPerInch), QImage::Format_ARGB32_Premultiplied);
    const int wholeDotsPerMetre = qRound(std::max(1, qRound(dotsPerInch)) / 0.0254);
    image.setDotsPerMeterX(wholeDotsPerMetre);
    image.setDotsPerMeterY(wholeDotsPerMetre);
    image.fill(paper);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(dotsPerInch / image.logicalDpiX(), dotsPerInch / image.logicalDpiY());
    paintPage(painter, document, pageIndex);
    return image;
}

}  // namespace ph::report
