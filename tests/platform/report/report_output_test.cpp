/*
 * Builds a small two-page report and follows it through three outputs: a PDF read back with
 * pdfinfo, pdftotext and pdffonts, a QPrinter writing to a PDF, and page images sampled pixel by
 * pixel. The fixture's constructor opens the rows, fills the bands and then generates the
 * document, so its tests start from a finished Document that later changes to the report would not
 * reach. Positions in the page model are millimetres from the page corner, and the tests convert
 * them to points or pixels for comparison. The last test does without the fixture and expects a
 * failed write to throw.
 */
#include "report_test_support.h"

#include "platform/report/output.h"
#include "platform/report/printing.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace ph::report;
using namespace ph::report::test;
using ph::Variant;

namespace {

// A landscape A4 report of two pages: a bold right-aligned title, a red
// box, a rule, one row a page and the page number in the footer.
class OutputTest : public ::testing::Test {
protected:
    OutputTest() : rows_({"CAMARA"}) {
        rows_.open({{Variant("Câmara 01")}, {Variant("Câmara 02")}});
        report_.page.orientation = QPageLayout::Landscape;
        report_.pipeline = &rows_;
        // One detail a page is what turns the two rows into two pages; the bands are low enough
        // that both would otherwise share one.
        report_.detailLimitPerPage = 1;
        report_.pageHeader.height = 40;
        Label& title = report_.pageHeader.add<Label>(QRectF(186.267, 11.113, 97.367, 5.821),
                                                     QStringLiteral("Registro de pH em Meias Carcaças"));
        title.font.pointSize = 14;
        title.font.bold = true;
        title.alignment = Qt::AlignRight;
        Shape& box = report_.pageHeader.add<Shape>(QRectF(10, 20, 40, 10));
        box.fill = QColor(255, 0, 0);
        box.outline = QColor();
        Line& rule = report_.pageHeader.add<Line>(QRectF(0, 35, 284.3, 0));
        rule.weight = 2;
        report_.detail.height = 10;
        report_.detail.add<DBText>(QRectF(0, 0, 60, 4), QStringLiteral("CAMARA"));
        report_.pageFooter.height = 10;
        report_.pageFooter.add<SystemVariable>(QRectF(250, 2, 30, 4), SystemVariableKind::PageNofM);
        document_ = std::make_unique<Document>(generate(report_));
    }

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    MemoryPipeline rows_;
    Report report_;
    std::unique_ptr<Document> document_;
    QTemporaryDir dir_;
};

TEST_F(OutputTest, PdfHasThePagesTextsAndEmbeddedFontsOfTheReport) {
    const QString file = path("Report.pdf");
    writePdf(*document_, file);
    const QString info = run("pdfinfo", {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    // A4 landscape is 297 x 210 mm, or 841.89 x 595.28 pt, so the pattern accepts a width cut to
    // 841 or rounded to 842.
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Report\\n")))) << info.toStdString();

    const QString text = run("pdftotext", {"-layout", file, "-"});
    // pdftotext ends each page with a form feed, so the split can leave an empty piece after the
    // last page; hence at least two pieces, not exactly two.
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Registro de pH em Meias Carcaças"));
    EXPECT_TRUE(pages[0].contains("Câmara 01"));
    EXPECT_TRUE(pages[0].contains("Página 1 de 2"));
    EXPECT_TRUE(pages[1].contains("Câmara 02"));
    EXPECT_TRUE(pages[1].contains("Página 2 de 2"));

    const QString fonts = run("pdffonts", {file});
    // The space after each name keeps "LiberationSans " from matching the bold font's line. A
    // missing font gives an empty line through value(0), which fails the check below instead of
    // reading out of range.
    for (const char* name : {"LiberationSans ", "LiberationSans-Bold "}) {
        const QString line = fonts.split('\n').filter(QString::fromLatin1(name)).value(0);
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("TrueType\\s+\\S+\\s+yes"))))
            << name << " not embedded:\n"
            << fonts.toStdString();
    }

    // The right-aligned title ends where the page model says, in points.
    const QString boxes = run("pdftotext", {"-bbox", "-f", "1", "-l", "1", file, "-"});
    // Captures xMin and xMax of the title's last word; [^>]* keeps the match inside one word's
    // tag.
    const QRegularExpressionMatch word =
        QRegularExpression(QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"[^>]*>Carcaças<"))
            .match(boxes);
    ASSERT_TRUE(word.hasMatch()) << boxes.toStdString();
    const TextItem& title = textOn(document_->page(0), "Registro de pH em Meias Carcaças");
    // The right edge is 6.35 + 186.267 + 97.367 = 289.984 mm, which is about 822 pt.
    EXPECT_NEAR(word.captured(2).toDouble(), title.textRect().right() * 72 / 25.4, 0.5);
    EXPECT_NEAR(title.textRect().right(), 6.35 + 186.267 + 97.367, 1e-9);
}

TEST_F(OutputTest, PrinterPrintsThePageRange) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("printed.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    // The printer was never told about landscape or a document name, so both must come from the
    // document through print().
    print(*document_, printer);
    EXPECT_EQ(printer.docName(), QStringLiteral("Report"));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    const QString info = run("pdfinfo", {path("printed.pdf")});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    const QString text = run("pdftotext", {path("printed.pdf"), "-"});
    // The single printed page keeps its number and the total of the whole document, not of the
    // range.
    EXPECT_TRUE(text.contains("Página 2 de 2"));
    EXPECT_FALSE(text.contains("Página 1 de 2"));
}

TEST_F(OutputTest, ScreenPagesShowColoursAndKeepTheLayoutAtAnyResolution) {
    const TextItem& title = textOn(document_->page(0), "Registro de pH em Meias Carcaças");
    std::vector<double> inkWidths;
    for (const int dpi : {72, 96, 150}) {
        const QImage page = renderPage(*document_, 0, dpi);
        EXPECT_NEAR(page.width(), 297 / 25.4 * dpi, 1);
        auto pixels = [dpi](double mm) { return qRound(mm / 25.4 * dpi); };
        auto millimetres = [dpi](int pixels) { return pixels * 25.4 / dpi; };
        EXPECT_EQ(page.pixelColor(pixels(6.35 + 30), pixels(6.35 + 25)), QColor(255, 0, 0));
        EXPECT_EQ(page.pixelColor(pixels(6.35 + 100), pixels(6.35 + 35)), QColor(0, 0, 0));  // the 2 pt rule
        EXPECT_EQ(page.pixelColor(pixels(6.35 + 100), pixels(6.35 + 38)), QColor(255, 255, 255));

        // The title's ink stays inside the advance measured at the reference
        // resolution and reaches its right end (less the last glyph's bearing).
        int inkLeft = page.width();
        // Starting at -1 makes a page without ink fail the right-end check below.
        int inkRight = -1;
        for (int y = pixels(title.box.top()); y <= pixels(title.box.bottom()); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                // Pure red has a grey value of 87 and would count as ink, but the box starts at
                // 26.35 mm, below the title's frame, which ends at 23.284 mm.
                if (qGray(page.pixel(x, y)) >= 128) continue;
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x + 1);
            }
        }
        EXPECT_GE(millimetres(inkLeft), title.textLeft - 0.1) << dpi;
        EXPECT_LE(millimetres(inkRight), title.textRect().right() + 0.1) << dpi;
        EXPECT_GE(millimetres(inkRight), title.textRect().right() - 0.6) << dpi;
        inkWidths.push_back(millimetres(inkRight - inkLeft));
    }
    // Text is as wide on a coarse screen as on a fine one: about one coarse pixel apart.
    EXPECT_NEAR(inkWidths.front(), inkWidths.back(), 0.4);
}

TEST(Output, PdfIntoAMissingFolderFails) {
    Document empty(PageSetup{}, QDateTime::currentDateTime());
    empty.addPage();
    EXPECT_THROW(writePdf(empty, QStringLiteral("/nonexistent-folder/x/Report.pdf")), ph::Error);
}

}  // namespace
