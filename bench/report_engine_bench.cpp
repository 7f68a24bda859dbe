// Lays out and writes to PDF a long report of dense two-column rows with the
// report engine, then paints the same primitives straight onto a QPdfWriter,
// and prints the speed of both and their ratio. Both run a few times in turn
// and the fastest run of each counts, so a busy machine disturbs less. The
// time the preview's find takes to search all the pages laid out is printed
// beside them.
//
//   report_engine_bench [--rounds N] [--keep DIR]   (keeps the two PDF files in DIR)

#include "platform/core/fonts.h"
#include "platform/core/format_settings.h"
#include "platform/report/elements.h"
#include "platform/report/output.h"
#include "platform/report/pipeline.h"
#include "platform/report/report.h"
#include "platform/report/report_generator.h"
#include "platform/report/text_finder.h"
#include "platform/report/text_metrics.h"
#include "support/direct_painter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

using namespace ph::report;
using ph::Variant;

namespace {

// Each block fills ten pages exactly, so the next one starts a new page
// and a page is easy to paint by hand: 52 rows a column, two columns.
constexpr int kBlocks = 52;
constexpr int kRowsPerColumn = 52;
constexpr int kRowsPerPage = 2 * kRowsPerColumn;
constexpr int kRowsPerBlock = 10 * kRowsPerPage;
// 52 blocks of 1040 rows are 54,080 rows; at 104 a page that makes 520 pages. main compares the
// engine's page count with this number.
constexpr int kPages = kBlocks * kRowsPerBlock / kRowsPerPage;

// Lengths here are in millimetres. The printable width below is the 297 mm of the sheet less both
// margins: 297 - 12.7 = 284.3.
constexpr double kMargin = 6.35;
constexpr double kHeaderHeight = 15;
constexpr double kFooterHeight = 8;
constexpr double kColumnHeaderHeight = 7.144;
constexpr double kRowHeight = 3.175;
// The cells end at 118.8 + 22.8 = 141.6, so 1.148 mm stay free between the left column's last box
// and the right column.
constexpr double kColumnWidth = 142.748;
constexpr double kWidth = 284.3;

// One column of the table, shared by both sides so that they draw the same boxes. `left` counts
// from the left edge of the report column, not of the page.
struct Cell {
    const char* heading;
    const char* field;
    double left;
    double width;
    Qt::Alignment alignment;
};

// The order matters: RawPainter::paintRow pairs these entries with its texts by index and takes
// index 6 as the status. The engine side finds its data by field name instead.
const Cell kCells[] = {
    {"Lote", "LOTE", 0, 6.9, Qt::AlignRight},
    {"Seq.", "SEQUENCIAL", 6.9, 9.3, Qt::AlignHCenter},
    {"Banda", "BANDA", 16.2, 9.8, Qt::AlignHCenter},
    {"Origem", "ORIGEM", 26.0, 15.9, Qt::AlignHCenter},
    {"Número", "NUMERO", 41.9, 19.8, Qt::AlignHCenter},
    {"pH", "VALOR_PH", 61.7, 8.5, Qt::AlignRight},
    {"Situação", "STATUS", 70.2, 48.6, Qt::AlignHCenter},
    {"Ocorrências", "ANOMALIAS", 118.8, 22.8, Qt::AlignHCenter},
};
constexpr double kTextInset = 0.5;
constexpr double kTextHeight = 2.91;
const QString kPhFormat = QStringLiteral("#,0.00;-#,0.00");

FontSpec cellFont(bool bold) {
    FontSpec font;
    font.pointSize = 7;
    font.bold = bold;
    return font;
}

// Text made only of spaces counts as no anomaly. Both sides ask here, so they colour the same
// rows.
bool hasAnomaly(const QString& anomalies) { return !anomalies.trimmed().isEmpty(); }

struct Reading {
    int lot;
    int sequence;
    QString side;
    QString origin;
    QString number;
    double ph;
    QString status;
    QString anomalies;
};

// Computes a row from its position alone, so the engine and the raw painter get equal data without
// sharing storage. Block 1, row 0 gives n = 1040: lot 4, sequence 1041, "Direita", "Fazenda 4",
// number 105000001040 (n padded to nine digits), pH 5.90 and no anomaly, since 1040 % 17 is 3.
Reading reading(int block, int row) {
    const int n = block * kRowsPerBlock + row;
    const bool anomaly = n % 17 == 0;
    return {1 + n / 300,
            1 + n % 2000,
            n % 2 ? QStringLiteral("Esquerda") : QStringLiteral("Direita"),
            QStringLiteral("Fazenda %1").arg(n % 37),
            QStringLiteral("105%1").arg(n, 9, 10, QLatin1Char('0')),
            5.4 + (n % 90) / 100.0,
            anomaly ? QStringLiteral("Não conforme") : QStringLiteral("Conforme"),
            anomaly ? QStringLiteral("07, 12") : QString()};
}

// The values must stand in the order of the field names given to `readings_` in BenchReport's
// constructor, since a row carries no names of its own.
std::vector<MemoryPipeline::Row> blockRows(int block) {
    std::vector<MemoryPipeline::Row> rows;
    rows.reserve(kRowsPerBlock);
    for (int row = 0; row < kRowsPerBlock; ++row) {
        const Reading r = reading(block, row);
        rows.push_back({Variant(r.lot), Variant(r.sequence), Variant(r.side), Variant(r.origin), Variant(r.number),
                        Variant(r.ph), Variant(r.status), Variant(r.anomalies)});
    }
    return rows;
}

// The report: a page header, blocks whose detail band holds the two-column
// readings sub-report, and the page number in the footer.
class BenchReport {
public:
    // Generates the rows of all blocks up front, which keeps that work out of the timed layout.
    // The handlers set here capture `this` and the report points at the pipelines inside this
    // object, so it must stay where it was built.
    BenchReport()
        : blocks_({"BLOCO"}),
          readings_({"LOTE", "SEQUENCIAL", "BANDA", "ORIGEM", "NUMERO", "VALOR_PH", "STATUS", "ANOMALIAS"}) {
        std::vector<MemoryPipeline::Row> blocks;
        for (int block = 0; block < kBlocks; ++block) {
            blocks.push_back({Variant(block)});
            rows_.push_back(blockRows(block));
        }
        blocks_.open(std::move(blocks));
        report.page.orientation = QPageLayout::Landscape;
        report.page.margins = QMarginsF(kMargin, kMargin, kMargin, kMargin);
        report.pipeline = &blocks_;
        buildPageBands();
        buildReadings();
    }

    Report report;

private:
    // The positions count from the band's corner inside the margins. RawPainter::paintPage repeats
    // the same numbers with the margin added, so a change here needs the same change there.
    void buildPageBands() {
        report.pageHeader.height = kHeaderHeight;
        Label& title = report.pageHeader.add<Label>(QRectF(150, 2, 134.3, 6), QStringLiteral("Registro de leituras"));
        title.font.pointSize = 14;
        title.font.bold = true;
        title.alignment = Qt::AlignRight;
        Shape& bar = report.pageHeader.add<Shape>(QRectF(0, 9, kWidth, 5));
        bar.fill = QColor(238, 238, 238);
        bar.outline = QColor();
        report.pageHeader.add<Label>(QRectF(2, 10, 80, 3.5), QStringLiteral("Leituras por bloco"));
        report.pageFooter.height = kFooterHeight;
        report.pageFooter.add<Line>(QRectF(0, 1, kWidth, 0));
        SystemVariable& page =
            report.pageFooter.add<SystemVariable>(QRectF(240, 2, 44.3, 4), SystemVariableKind::PageNofM);
        page.alignment = Qt::AlignRight;
    }

    void buildReadings() {
        report.detail.height = kRowHeight;
        // Runs before the detail band prints and loads the readings of the block that `blocks_`
        // stands on, so the sub-report finds its own rows. `rows_` keeps its data, because later
        // rounds lay out the same report again.
        report.detail.BeforePrint = [this] {
            readings_.open(rows_[size_t(blocks_.value(QStringLiteral("BLOCO")).toInt64())]);
        };
        SubReport& sub = report.detail.add<SubReport>(QRectF(0, 0, kWidth, kRowHeight));
        sub.keepTogether = true;
        sub.report.pipeline = &readings_;
        // Rows run down the left column first: on a page, rows 0 to 51 go left and 52 to 103
        // right. paintPage works out its row numbers the same way.
        sub.report.columns = Columns{2, kColumnWidth, 0, 0, ColumnOrder::DownThenAcross};
        sub.report.columnHeader.height = kColumnHeaderHeight;
        sub.report.detail.height = kRowHeight;
        for (const Cell& cell : kCells) {
            sub.report.columnHeader.add<Shape>(QRectF(cell.left, 0, cell.width, kColumnHeaderHeight));
            Label& heading = sub.report.columnHeader.add<Label>(
                QRectF(cell.left + kTextInset, 3.7, cell.width - 2 * kTextInset, kTextHeight),
                QString::fromUtf8(cell.heading));
            heading.font = cellFont(true);
            heading.alignment = cell.alignment;
            Shape& box = sub.report.detail.add<Shape>(QRectF(cell.left, 0, cell.width, kRowHeight));
            DBText& text = sub.report.detail.add<DBText>(
                QRectF(cell.left + kTextInset, 0.265, cell.width - 2 * kTextInset, kTextHeight),
                QString::fromUtf8(cell.field));
            text.font = cellFont(false);
            text.alignment = cell.alignment;
            // Two decimals with a thousands separator, the counterpart of formatFixed(r.ph, 2,
            // true) in the raw painter.
            if (QLatin1String(cell.field) == QLatin1String("VALOR_PH")) text.displayFormat = kPhFormat;
            if (QLatin1String(cell.field) == QLatin1String("STATUS")) {
                // The status box and its text are remembered because the handler below recolours
                // them row by row.
                statusBox_ = &box;
                statusText_ = &text;
            }
        }
        // Sets both colours on every row, not just on those with an anomaly: the same two elements
        // serve all rows, so red would otherwise carry over to the next ones.
        sub.report.detail.BeforePrint = [this] {
            const bool anomaly = hasAnomaly(readings_.value(QStringLiteral("ANOMALIAS")).toString());
            statusBox_->fill = anomaly ? QColor(255, 0, 0) : QColor(255, 255, 255);
            statusText_->color = anomaly ? QColor(255, 255, 255) : QColor(0, 0, 0);
        };
    }

    MemoryPipeline blocks_;
    MemoryPipeline readings_;
    // One entry per block, indexed by the value of BLOCO.
    std::vector<std::vector<MemoryPipeline::Row>> rows_;
    Shape* statusBox_ = nullptr;
    DBText* statusText_ = nullptr;
};

// The same pages painted by hand, straight onto the PDF writer.
class RawPainter {
public:
    // Creates the fonts once for all pages. `cellFonts_[0]` is the regular face for the rows and
    // `cellFonts_[1]` the bold one for the headings.
    RawPainter(QPainter& painter, double dotsPerInch)
        : paint_(painter, dotsPerInch),
          cellFonts_{ph::bench::DirectPainter::font(QStringLiteral("Arial"), 7),
                     ph::bench::DirectPainter::font(QStringLiteral("Arial"), 7, true)},
          titleFont_(ph::bench::DirectPainter::font(QStringLiteral("Arial"), 14, true)),
          plainFont_(ph::bench::DirectPainter::font(QStringLiteral("Arial"), 8)) {}

    // `page` counts from 0, while the footer prints page + 1. Page 25 belongs to block 2 and
    // starts at its row 5 * 104 = 520; its right column starts at row 572.
    void paintPage(int page) {
        const double bodyTop = kMargin + kHeaderHeight;
        paint_.text(QRectF(kMargin + 150, kMargin + 2, 134.3, 6), titleFont_, Qt::AlignRight, Qt::black,
                    QStringLiteral("Registro de leituras"));
        paint_.box(QRectF(kMargin, kMargin + 9, kWidth, 5), QColor(238, 238, 238), QColor());
        paint_.text(QRectF(kMargin + 2, kMargin + 10, 80, 3.5), plainFont_, Qt::AlignLeft, Qt::black,
                    QStringLiteral("Leituras por bloco"));
        const int block = page / 10;
        const int firstRow = (page % 10) * kRowsPerPage;
        for (int column = 0; column < 2; ++column) {
            const double left = kMargin + column * kColumnWidth;
            for (const Cell& cell : kCells) {
                paint_.box(QRectF(left + cell.left, bodyTop, cell.width, kColumnHeaderHeight), Qt::white, Qt::black);
                paint_.text(
                    QRectF(left + cell.left + kTextInset, bodyTop + 3.7, cell.width - 2 * kTextInset, kTextHeight),
                    cellFonts_[1], cell.alignment, Qt::black, QString::fromUtf8(cell.heading));
            }
            for (int line = 0; line < kRowsPerColumn; ++line) {
                const Reading r = reading(block, firstRow + column * kRowsPerColumn + line);
                // The first row starts at 21.35 + 7.144 = 28.494 mm and the last one ends at
                // 193.594 mm, just above the footer at 195.65 mm.
                paintRow(r, left, bodyTop + kColumnHeaderHeight + line * kRowHeight);
            }
        }
        const double footerTop = 210 - kMargin - kFooterHeight;
        paint_.line(QPointF(kMargin, footerTop + 1), QPointF(kMargin + kWidth, footerTop + 1), Qt::black,
                    ph::bench::kThinLineMm);
        paint_.text(QRectF(kMargin + 240, footerTop + 2, 44.3, 4), plainFont_, Qt::AlignRight, Qt::black,
                    QStringLiteral("Página %1 de %2").arg(page + 1).arg(kPages));
    }

private:
    // Formats the values for each row as it paints, as part of the timed work. The texts must keep
    // the order of `kCells`.
    void paintRow(const Reading& r, double left, double top) {
        const ph::FormatSettings& fs = ph::FormatSettings::process();
        const bool anomaly = hasAnomaly(r.anomalies);
        const QString texts[] = {QString::number(r.lot),
                                 QString::number(r.sequence),
                                 r.side,
                                 r.origin,
                                 r.number,
                                 fs.formatFixed(r.ph, 2, true),
                                 r.status,
                                 r.anomalies};
        for (size_t i = 0; i < std::size(kCells); ++i) {
            const Cell& cell = kCells[i];
            const bool status = i == 6;
            // The box goes first because its fill, white on ordinary rows, would cover the text.
            paint_.box(QRectF(left + cell.left, top, cell.width, kRowHeight), status && anomaly ? Qt::red : Qt::white,
                       Qt::black);
            paint_.text(QRectF(left + cell.left + kTextInset, top + 0.265, cell.width - 2 * kTextInset, kTextHeight),
                        cellFonts_[0], cell.alignment, status && anomaly ? Qt::white : Qt::black, texts[i]);
        }
    }

    ph::bench::DirectPainter paint_;
    QFont cellFonts_[2];
    QFont titleFont_;
    QFont plainFont_;
};

// `painter` is declared after `writer` and so is destroyed before it, which ends the painting and
// completes the PDF before the function returns. The time runRaw takes therefore includes
// finishing the file.
void paintRaw(const QString& fileName) {
    QPdfWriter writer(fileName);
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
    // With full page mode and no margins the origin is the corner of the sheet, which paintPage
    // relies on when it adds `kMargin` itself.
    layout.setMode(QPageLayout::FullPageMode);
    writer.setPageLayout(layout);
    QPainter painter(&writer);
    RawPainter raw(painter, writer.resolution());
    for (int page = 0; page < kPages; ++page) {
        // The painter already starts on a first page; a new page there would leave a blank one in
        // front.
        if (page > 0) writer.newPage();
        raw.paintPage(page);
    }
}

double seconds(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e9; }

// A pH value printed on many rows, and a SISBOV printed once.
const QString kFound[] = {QStringLiteral("5,57"), QStringLiteral("105000012345")};

struct EngineRun {
    int pages = 0;
    double layout = 0;
    double pdf = 0;
    double find[std::size(kFound)] = {};  // each text over all pages, not in the total
    size_t matches[std::size(kFound)] = {};
    double total() const { return layout + pdf; }
};

// Times layout, PDF output and searches separately by restarting one timer. The whole document is
// in memory before writing starts, so the two phases don't overlap.
EngineRun runEngine(Report& report, const QString& fileName) {
    QElapsedTimer timer;
    timer.start();
    const Document document = ReportGenerator(report).generate();
    EngineRun run{document.pageCount(), seconds(timer), 0};
    timer.restart();
    writePdf(document, fileName);
    run.pdf = seconds(timer);
    // Each text gets a new finder, so neither search profits from the other. By the data, 5,57
    // stands on the 601 rows where n % 90 is 17, and the long number on the row where n is 12345.
    for (size_t i = 0; i < std::size(kFound); ++i) {
        timer.restart();
        TextFinder finder;
        finder.setNeedle(kFound[i]);
        finder.searchPages(document, document.pageCount());
        run.find[i] = seconds(timer);
        run.matches[i] = finder.matches().size();
    }
    return run;
}

double runRaw(const QString& fileName) {
    QElapsedTimer timer;
    timer.start();
    paintRaw(fileName);
    return seconds(timer);
}

// Returns the argument after the first `name`. An option given last, without a value, yields the
// fallback, as does a missing one, for which indexOf returns -1.
QString option(const QStringList& arguments, const QString& name, const QString& fallback) {
    const qsizetype at = arguments.indexOf(name);
    return at > 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the application object, which picks its platform plugin when constructed.
    // A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Gives numbers the decimal comma, without which the search for "5,57" would not match the
    // printed values.
    ph::FormatSettings::process() = ph::FormatSettings::brazilian();
    ph::substituteFonts();
    // Deleted with both PDFs when main ends, so the file sizes are read before that.
    QTemporaryDir temporary;
    const QDir out(option(app.arguments(), QStringLiteral("--keep"), temporary.path()));
    // Text that is no number converts to 0 and so gives one round, as do zero and negative values.
    const int rounds = std::max(1, option(app.arguments(), QStringLiteral("--rounds"), QStringLiteral("3")).toInt());
    const QString enginePdf = out.filePath(QStringLiteral("engine.pdf"));
    const QString rawPdf = out.filePath(QStringLiteral("raw.pdf"));

    BenchReport bench;
    EngineRun engine;
    double raw = 0;
    for (int round = 0; round < rounds; ++round) {
        const EngineRun run = runEngine(bench.report, enginePdf);
        // Keeps the fastest run whole instead of the best of each phase, so the layout, PDF and
        // find times printed belong to one run.
        if (round == 0 || run.total() < engine.total()) engine = run;
        const double rawRun = runRaw(rawPdf);
        std::fprintf(stderr, "run %d: engine %.2f s + %.2f s, raw %.2f s\n", round + 1, run.layout, run.pdf, rawRun);
        if (round == 0 || rawRun < raw) raw = rawRun;
    }

    // The file size printed for each side is that of the last round, since every round writes to
    // the same two paths.
    std::printf("pages %d (expected %d), %d rows in two columns; fastest of %d runs each\n", engine.pages, kPages,
                kBlocks * kRowsPerBlock, rounds);
    std::printf("engine: layout %.2f s + PDF %.2f s = %.2f s, %.0f pages/s (layout alone %.0f pages/s), %lld bytes\n",
                engine.layout, engine.pdf, engine.total(), engine.pages / engine.total(), engine.pages / engine.layout,
                QFileInfo(enginePdf).size());
    for (size_t i = 0; i < std::size(kFound); ++i)
        std::printf("find \"%s\" in all pages: %zu matches in %.3f s\n", qPrintable(kFound[i]), engine.matches[i],
                    engine.find[i]);
    std::printf("raw painting: %.2f s, %.0f pages/s, %lld bytes\n", raw, kPages / raw, QFileInfo(rawPdf).size());
    std::printf("engine / raw: %.2fx\n", engine.total() / raw);
    // A different page count means the two sides did not do the same work and the ratio says
    // little, so the exit code is 1.
    return engine.pages == kPages ? 0 : 1;
}
