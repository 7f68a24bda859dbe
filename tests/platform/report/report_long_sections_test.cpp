#include "report_test_support.h"

#include <QRegularExpression>

using namespace ph::report;
using namespace ph::report::test;
using ph::Variant;

namespace {

// One main row per block; the detail handler fills the sub-report with the
// block's rows R<block>-n, 10 mm each. The page footer takes 7 mm, so a page
// holds 27 rows, from 10 to 280 mm. The footer's handler notes how many rows
// have printed when each page ends.
struct Blocks {
    static constexpr int kRowsPerPage = 27;

    Blocks(std::vector<int> blockRows, bool keepTogether) : main({"BLOCO"}), rows({"N"}), sizes(std::move(blockRows)) {
        setPlainPage(report);
        std::vector<MemoryPipeline::Row> blocks;
        for (size_t block = 1; block <= sizes.size(); ++block) blocks.push_back({Variant(int(block))});
        main.open(std::move(blocks));
        report.pipeline = &main;
        report.detail.height = 10;
        report.detail.BeforePrint = [this] {
            const qint64 block = main.value(QStringLiteral("BLOCO")).toInt64();
            std::vector<MemoryPipeline::Row> filled;
            for (int n = 1; n <= sizes[size_t(block - 1)]; ++n)
                filled.push_back({Variant(QStringLiteral("R%1-%2").arg(block).arg(n))});
            rows.open(std::move(filled));
        };
        sub = &report.detail.add<SubReport>(QRectF(0, 0, 190, 10));
        sub->keepTogether = keepTogether;
        sub->report.pipeline = &rows;
        sub->report.detail.height = 10;
        sub->report.detail.add<DBText>(QRectF(0, 0, 30, 5), QStringLiteral("N"));
        sub->report.detail.BeforePrint = [this] {
            const QString row = rows.value(QStringLiteral("N")).toString();
            ++printed[row.section(QLatin1Char('-'), 0, 0)];
        };
        report.pageFooter.height = 7;
        report.pageFooter.BeforePrint = [this] { printedAtPageEnd.push_back(printed); };
    }

    // The rows on pages 0 to `last`.
    static int rowsThrough(const Document& doc, int last) {
        int count = 0;
        for (int page = 0; page <= last; ++page)
            count += int(textsOf(doc.page(page)).filter(QRegularExpression(QStringLiteral("^R\\d+-"))).size());
        return count;
    }

    static int total(const QHash<QString, int>& counts) {
        int sum = 0;
        for (const int count : counts) sum += count;
        return sum;
    }

    Report report;
    MemoryPipeline main;
    MemoryPipeline rows;
    std::vector<int> sizes;
    SubReport* sub = nullptr;
    QHash<QString, int> printed;  // per block, "R1", "R2"...
    std::vector<QHash<QString, int>> printedAtPageEnd;
};

// A long block prints its rows as the pages need them: when a page ends,
// beyond the rows placed so far no more than about a page of rows has
// printed, whatever the block's length.
TEST(ReportLongSections, RowsPrintAsThePagesNeedThem) {
    for (const bool keepTogether : {true, false}) {
        Blocks blocks({20, 1000}, keepTogether);
        const Document doc = generate(blocks.report);
        ASSERT_EQ(doc.pageCount(), 38) << keepTogether;
        ASSERT_EQ(int(blocks.printedAtPageEnd.size()), doc.pageCount());
        for (int page = 0; page < doc.pageCount(); ++page) {
            const int ahead = Blocks::total(blocks.printedAtPageEnd[size_t(page)]) - Blocks::rowsThrough(doc, page);
            EXPECT_LE(ahead, Blocks::kRowsPerPage) << "page " << page << " keepTogether " << keepTogether;
        }
        EXPECT_EQ(Blocks::total(blocks.printed), 1020);
        EXPECT_EQ(textsOf(doc.page(37)).last(), QStringLiteral("R2-1000"));
    }
}

// Where a kept-together block goes, and how many of its rows have printed
// when the first page ends: the rows that decide it, not the whole block.
TEST(ReportLongSections, KeepTogetherDecidesOnTheRowsItNeeds) {
    struct Case {
        const char* shape;
        int secondRows;
        bool keepTogether;
        int page;  // of R2-1
        double top;
        int printedOnPageOne;  // rows of the second block
    };
    // The first block ends at 210 mm: 7 rows are left on page 1.
    const Case cases[] = {
        {"fits here", 5, true, 0, 210, 5},
        {"ends exactly at the foot", 7, true, 0, 210, 7},
        {"fits only on the next page", 8, true, 1, 10, 8},
        // Tried here (7 rows and the one that overflows), then on a fresh
        // page (27 and one more): it stays and breaks.
        {"fits nowhere", 100, true, 0, 210, 28},
        {"not kept together", 100, false, 0, 210, 8},
    };
    for (const Case& c : cases) {
        Blocks blocks({20, c.secondRows}, c.keepTogether);
        const Document doc = generate(blocks.report);
        ASSERT_GT(doc.pageCount(), c.page) << c.shape;
        EXPECT_DOUBLE_EQ(textOn(doc.page(c.page), "R2-1").box.top(), c.top) << c.shape;
        EXPECT_EQ(blocks.printedAtPageEnd.front().value("R2"), c.printedOnPageOne) << c.shape;
        EXPECT_EQ(blocks.printed.value("R2"), c.secondRows) << c.shape;
    }
}

// Cancelled in the middle of a long block, the run stops without printing
// the rest of it, and the next run starts afresh.
TEST(ReportLongSections, ACancelInTheMiddleOfABlockStopsItsRows) {
    Blocks blocks({1000}, true);
    ReportGenerator generator(blocks.report);
    generator.OnProgress = [&](int pages) {
        if (pages == 2) generator.cancel();
    };
    EXPECT_THROW(generator.generate(), GenerationCancelled);
    EXPECT_LE(Blocks::total(blocks.printed), 3 * Blocks::kRowsPerPage);

    generator.OnProgress = [](int) {};
    blocks.printed.clear();
    const Document doc = generator.generate();
    EXPECT_EQ(doc.pageCount(), 38);
    EXPECT_EQ(Blocks::total(blocks.printed), 1000);
    EXPECT_EQ(textsOf(doc.page(37)).last(), QStringLiteral("R1-1000"));
}

// Laid out again while a long block is on its way (a print asked for from
// the preview's progress), the report leaves the run under way as it was,
// although the new run refills the block's pipeline.
TEST(ReportLongSections, ARunInTheMiddleOfABlockLeavesItAlone) {
    Blocks blocks({100, 20}, true);
    const Document alone = generate(blocks.report);
    ReportGenerator generator(blocks.report);
    int again = 0;
    generator.OnProgress = [&](int pages) {
        if (pages == 2) again = generate(blocks.report).pageCount();
    };
    const Document doc = generator.generate();
    EXPECT_EQ(again, alone.pageCount());
    ASSERT_EQ(doc.pageCount(), alone.pageCount());
    for (int page = 0; page < doc.pageCount(); ++page) EXPECT_EQ(textsOf(doc.page(page)), textsOf(alone.page(page)));
}

// A column footer is placed at the foot of every column, so it prints after
// all the rows, as it reads: here the count of them all.
TEST(ReportLongSections, AColumnFooterSeesEveryRow) {
    Blocks blocks({100}, false);
    ChildReport& child = blocks.sub->report;
    child.columns = Columns{2, 90, 10, 0, ColumnOrder::DownThenAcross};
    child.columnFooter.height = 5;
    Label& count = child.columnFooter.add<Label>(QRectF(0, 0, 30, 5), QString());
    child.columnFooter.BeforePrint = [&] { count.text = QString::number(Blocks::total(blocks.printed)); };
    const Document doc = generate(blocks.report);
    // 26 rows a column above the footer: 52 on page 1, 48 on page 2.
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(findTexts(doc.page(0), "100").size(), 2u);
    EXPECT_EQ(findTexts(doc.page(1), "100").size(), 2u);
}

// A sub-report in the rows of another prints whole with its row, also when
// the other prints all its rows at once (it has a column footer): each row's
// handler refills the inner pipeline.
TEST(ReportLongSections, ASubReportInARowPrintsWithItsRow) {
    Blocks blocks({20, 40}, true);
    MemoryPipeline inner({"I"});
    ChildReport& outer = blocks.sub->report;
    outer.columnFooter.add<Line>(QRectF(0, 0, 90, 0));
    outer.detail.BeforePrint = [&] {
        inner.open({{Variant(QStringLiteral("I") + blocks.rows.value(QStringLiteral("N")).toString())}});
    };
    SubReport& nested = outer.detail.add<SubReport>(QRectF(40, 0, 40, 10));
    nested.report.pipeline = &inner;
    nested.report.detail.height = 5;
    nested.report.detail.add<DBText>(QRectF(0, 0, 30, 5), QStringLiteral("I"));
    const Document doc = generate(blocks.report);
    int rows = 0;
    for (int page = 0; page < doc.pageCount(); ++page) {
        const QStringList texts = textsOf(doc.page(page));
        for (qsizetype i = 0; i + 1 < texts.size(); i += 2) {
            EXPECT_EQ(texts[i + 1], QStringLiteral("I") + texts[i]) << "page " << page;
            ++rows;
        }
    }
    EXPECT_EQ(rows, 60);
}

}  // namespace
