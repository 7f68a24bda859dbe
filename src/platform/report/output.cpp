/*
 * Turns a laid-out document into a PDF file or into images of its pages. The PDF route draws all
 * pages with one painter into a pending copy, which is published only after drawing and finishing
 * have succeeded. The image route treats a whole page as a part that starts at the origin, so both
 * kinds of picture share one drawing path. The folder for the next PDF proposal is state shared by
 * the functions at the top.
 */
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
#include <QStandardPaths>

namespace ph::report {

namespace {

// Returns a reference, so the same string is read for a proposal and assigned after a choice; it
// stays empty until the first choice.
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
        return Error(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(QDir::toNativeSeparators(fileName)));
    };
    // Qt's PDF output never reports a failed write: it writes into a checked
    // copy, and the file replaces the one at `fileName` only when complete.
    OutputFile file(fileName);
    CheckedCopy copy(file.pending());
    {
        // The inner block ends the painter and the writer before the copy is finished, so nothing
        // still holds its file open then.
        QPdfWriter writer(copy.path());
        writer.setTitle(document.setup().documentName);
        // The pages are laid out from the paper's corner; margins are part of the layout.
        QPageLayout layout = document.setup().pageLayout();
        layout.setMode(QPageLayout::FullPageMode);
        writer.setPageLayout(layout);
        QPainter painter;
        if (!painter.begin(&writer)) throw failed();
        PagePainter pages(document, writer);
        for (int index = 0; index < document.pageCount(); ++index) {
            // The writer starts on its first page, so a new page is begun only before the second
            // and later ones.
            if (index > 0) writer.newPage();
            pages.paint(painter, index);
        }
        if (!painter.end()) throw failed();
    }
    copy.finish();
    file.publish();
}

QSize pagePixelSize(const PageSetup& setup, double dotsPerInch) {
    // Millimetres become inches, then dots: A4 upright at 96 dots per inch gives 793.7 by 1122.5,
    // rounded to 794 by 1123.
    const QSizeF paper = setup.paperSize() / 25.4 * dotsPerInch;
    return {std::max(1, qRound(paper.width())), std::max(1, qRound(paper.height()))};
}

QImage renderPage(const Document& document, int pageIndex, double dotsPerInch, const QColor& paper) {
    return renderPagePart(document, pageIndex, dotsPerInch,
                          QRect(QPoint(), pagePixelSize(document.setup(), dotsPerInch)), paper);
}

QImage renderPagePart(const Document& document, int pageIndex, double dotsPerInch, const QRect& part,
                      const QColor& paper) {
    QImage image(part.size(), QImage::Format_ARGB32_Premultiplied);
    // The image carries a whole number of dots per inch, which sizes the fonts; 96.4 becomes 96,
    // stored as 3780 dots per metre.
    const int wholeDotsPerMetre = qRound(std::max(1, qRound(dotsPerInch)) / 0.0254);
    image.setDotsPerMeterX(wholeDotsPerMetre);
    image.setDotsPerMeterY(wholeDotsPerMetre);
    image.fill(paper);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The shift comes before the scale, so it counts in image pixels and brings the part's corner
    // to the image's origin.
    painter.translate(-part.topLeft());
    // Makes up what the rounding dropped: 96.4 over 96 enlarges the drawing by about 1.004.
    painter.scale(dotsPerInch / image.logicalDpiX(), dotsPerInch / image.logicalDpiY());
    paintPage(painter, document, pageIndex);
    return image;
}

}  // namespace ph::report
