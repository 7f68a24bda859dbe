/*
 * Lays out small reports from in-memory rows and checks on which page, and at which millimetre,
 * each text, frame and image lands. Fixtures and tests fill a Report's bands, point it and its
 * sub-reports at MemoryPipelines, and call generate(), whose Document is then searched by text or
 * item type. BeforePrint handlers take part in the run: they count headers, refill a sub-report's
 * rows for the current main row, or hide elements. Expected positions are sums of band heights
 * from the plain page's printable area, 10 mm to 287 mm down the page, so changing a height in a
 * fixture shifts the numbers in its tests.
 */
#include "report_test_support.h"

#include "platform/core/format_settings.h"
#include "platform/report/elements.h"

#include <QRegularExpression>

using namespace ph::report;
using namespace ph::report::test;
using ph::Variant;

namespace {

// A report grouped on GRUPO, one detail per ITEM: page header 20 mm, page
// footer 10 mm, so the bands have 30 mm to 277 mm of each page.
class GroupedReport : public ::testing::Test {
protected:
    GroupedReport() : rows_({"GRUPO", "ITEM"}) {
        // The plain page comes first; the header then takes 10 to 30 mm and the footer 277 to 287
        // mm. Elements are placed relative to their band, so the page number at 2 mm in the footer
        // lands at 279 mm.
        setPlainPage(report_);
        report_.pipeline = &rows_;
        report_.pageHeader.height = 20;
        report_.pageHeader.add<Label>(QRectF(0, 0, 100, 5), QStringLiteral("Cabeçalho"));
        report_.pageFooter.height = 10;
        report_.pageFooter.add<SystemVariable>(QRectF(150, 2, 40, 5), SystemVariableKind::PageNofM);
        Group& group = report_.addGroup(QStringLiteral("GRUPO"));
        group.newPage = true;
        group.reprintHeader = true;
        group.header.height = 10;
        group.header.add<DBText>(QRectF(0, 0, 50, 5), QStringLiteral("GRUPO"));
        // Counts each print of the header, reprints on continuation pages included, which lets a
        // test tell a header that was printed twice from one that was moved.
        group.header.BeforePrint = [this] { ++headerPrints_; };
        group.footer.height = 5;
        group.footer.add<Label>(QRectF(0, 0, 50, 5), QStringLiteral("Fim"));
        report_.detail.height = 10;
        report_.detail.add<DBText>(QRectF(10, 0, 50, 5), QStringLiteral("ITEM"));
    }

    // Items are named after their group: A-1, A-2, ...
    void fill(const std::vector<std::pair<QString, int>>& groups) {
        // Rows keep the order of the argument, so the rows of a group lie next to each other:
        // {{"A", 2}, {"B", 1}} gives A/A-1, A/A-2, B/B-1. Opening again replaces the earlier rows,
        // so a test can call this once per case.
        std::vector<MemoryPipeline::Row> rows;
        for (const auto& [name, count] : groups) {
            for (int n = 1; n <= count; ++n)
                rows.push_back({Variant(name), Variant(QStringLiteral("%1-%2").arg(name).arg(n))});
        }
        rows_.open(std::move(rows));
    }

    static int itemsOn(const Page& page, const QString& group) {
        // The anchors and the digits leave out the group header, whose text is the bare name. The
        // name goes into the pattern unescaped, so it must hold no characters special to regular
        // expressions.
        return int(textsOf(page).filter(QRegularExpression(QStringLiteral("^%1-\\d+$").arg(group))).size());
    }

    MemoryPipeline rows_;
    Report report_;
    int headerPrints_ = 0;
};

TEST_F(GroupedReport, EachGroupStartsANewPageAndEndsWithItsFooter) {
    fill({{"A", 2}, {"B", 1}});
    const Document doc = generate(report_);
    ASSERT_EQ(doc.pageCount(), 2);
    // The list is compared whole and in order, so a repeated header or a stray footer fails as
    // well as a missing text.
    EXPECT_EQ(textsOf(doc.page(0)), QStringList({"Cabeçalho", "A", "A-1", "A-2", "Fim", "Página 1 de 2"}));
    EXPECT_EQ(textsOf(doc.page(1)), QStringList({"Cabeçalho", "B", "B-1", "Fim", "Página 2 de 2"}));
    // The group header opens the page body; the footer follows the only detail.
    EXPECT_DOUBLE_EQ(textOn(doc.page(1), "B").box.top(), 30);
    // Header 30 to 40 mm, one detail 40 to 50 mm, then the group footer. The item's left edge
    // below is the 10 mm margin plus its own 10 mm in the band.
    EXPECT_DOUBLE_EQ(textOn(doc.page(1), "B-1").box.top(), 40);
    EXPECT_DOUBLE_EQ(textOn(doc.page(1), "Fim").box.top(), 50);
    EXPECT_DOUBLE_EQ(textOn(doc.page(1), "Página 2 de 2").box.top(), 279);
    EXPECT_DOUBLE_EQ(textOn(doc.page(1), "B-1").box.left(), 20);
}

TEST_F(GroupedReport, ContinuationPagesRepeatTheGroupHeader) {
    fill({{"A", 30}, {"B", 1}});
    const Document doc = generate(report_);
    ASSERT_EQ(doc.pageCount(), 3);
    // 23 details of 10 mm fit below the group header, from 40 mm to 270 mm.
    EXPECT_EQ(itemsOn(doc.page(0), "A"), 23);
    // The 7 mm left under item 23 cannot hold another 10 mm detail. The seven remaining items run
    // from 40 to 110 mm on the second page, where the group footer follows them.
    EXPECT_EQ(itemsOn(doc.page(1), "A"), 7);
    EXPECT_DOUBLE_EQ(textOn(doc.page(1), "A").box.top(), 30);
    EXPECT_DOUBLE_EQ(textOn(doc.page(1), "A-24").box.top(), 40);
    EXPECT_DOUBLE_EQ(textOn(doc.page(1), "Fim").box.top(), 110);
    EXPECT_EQ(textsOf(doc.page(2)).mid(0, 3), QStringList({"Cabeçalho", "B", "B-1"}));
    EXPECT_EQ(headerPrints_, 3);  // A, A again on its second page, B
    EXPECT_EQ(findTexts(doc.page(2), "Página 3 de 3").size(), 1u);
}

TEST_F(GroupedReport, TheDetailLimitStartsANewPage) {
    // Three details end at 70 mm, far above the foot at 277 mm, so here the limit breaks the page
    // and not the lack of room. Seven items give pages of 3, 3 and 1, and the group footer waits
    // for the last.
    report_.detailLimitPerPage = 3;
    fill({{"A", 7}});
    const Document doc = generate(report_);
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(itemsOn(doc.page(0), "A"), 3);
    EXPECT_EQ(itemsOn(doc.page(1), "A"), 3);
    EXPECT_EQ(itemsOn(doc.page(2), "A"), 1);
    EXPECT_EQ(textsOf(doc.page(1)).mid(0, 3), QStringList({"Cabeçalho", "A", "A-4"}));
    EXPECT_EQ(findTexts(doc.page(2), "Fim").size(), 1u);
    EXPECT_TRUE(findTexts(doc.page(1), "Fim").empty());
}

TEST_F(GroupedReport, AGroupHeaderNeverEndsAPageAlone) {
    // Without this, group B would start on a new page whatever room was left, and the cases below
    // would show nothing.
    report_.groups().front()->newPage = false;
    struct Case {
        int firstItems;
        int pageOfSecond;
        double topOfSecond;
        int headerPrints;
    };
    // A's footer ends at 245 or 265 mm; B's header, item and footer take 25 mm of the 277.
    const Case cases[] = {{20, 0, 245, 2}, {22, 1, 30, 2}};
    for (const Case& c : cases) {
        // Both cases generate from the same fixture, so the count has to start again for each.
        headerPrints_ = 0;
        fill({{"A", c.firstItems}, {"B", 1}});
        const Document doc = generate(report_);
        EXPECT_EQ(doc.pageCount(), c.pageOfSecond + 1) << c.firstItems;
        // With 22 items B would start at 265 mm: its header alone would still fit, ending at 275
        // mm, but the item would end at 285 mm, past 277 mm. So the header moves along with its
        // item to 30 mm on the next page. With 20 items the whole of B ends at 270 mm and stays.
        EXPECT_DOUBLE_EQ(textOn(doc.page(c.pageOfSecond), "B").box.top(), c.topOfSecond) << c.firstItems;
        EXPECT_DOUBLE_EQ(textOn(doc.page(c.pageOfSecond), "B-1").box.top(), c.topOfSecond + 10) << c.firstItems;
        // Two prints in both cases, one per group: a header that moves to the next page must not
        // have run its handler on the page it left.
        EXPECT_EQ(headerPrints_, c.headerPrints) << c.firstItems;
    }
}

// One main row whose detail band holds a sub-report of numbered rows.
struct SubReportFixture {
    // The sub-report fills its 5 mm detail band exactly, so the grown band is as high as the rows
    // printed in it. The summary label "Depois" comes straight after the band and so marks where
    // it ended.
    SubReportFixture(int rowCount) : main({"ID"}), items({"N"}) {
        setPlainPage(report);
        main.open({{Variant(1)}});
        items.open(numbered(rowCount));
        report.pipeline = &main;
        report.detail.height = 5;
        sub = &report.detail.add<SubReport>(QRectF(0, 0, 190, 5));
        sub->report.pipeline = &items;
        sub->report.detail.height = 10;
        sub->report.detail.add<DBText>(QRectF(0, 0, 10, 5), QStringLiteral("N"));
        report.summary.height = 5;
        report.summary.add<Label>(QRectF(0, 0, 20, 5), QStringLiteral("Depois"));
    }

    Report report;
    MemoryPipeline main;
    MemoryPipeline items;
    // Points to an element held by the detail band. Tests change the sub-report through it before
    // they generate, and one adds more elements to the band first, so adding must not move the
    // existing ones.
    SubReport* sub = nullptr;
};

TEST(ReportColumns, DownThenAcrossFillsEachColumnToTheFootOfThePage) {
    SubReportFixture f(60);
    // The second column starts at 10 mm margin + 0 offset + 90 mm width + 10 mm gap = 110 mm. The
    // values after the column count are thus width, gap and offset.
    f.sub->report.columns = Columns{2, 90, 10, 0, ColumnOrder::DownThenAcross};
    f.sub->report.columnHeader.height = 7;
    f.sub->report.columnHeader.add<Label>(QRectF(0, 0, 10, 5), QStringLiteral("Nº"));
    const Document doc = generate(f.report);
    ASSERT_EQ(doc.pageCount(), 2);
    // 27 rows of 10 mm fit under the 7 mm column header, from 17 mm to 287 mm.
    const struct {
        int page;
        const char* text;
        double left, top;
    } expected[] = {{0, "1", 10, 17},    {0, "27", 10, 277}, {0, "28", 110, 17},
                    {0, "54", 110, 277}, {1, "55", 10, 17},  {1, "60", 10, 67}};
    for (const auto& e : expected) {
        const TextItem& text = textOn(doc.page(e.page), e.text);
        EXPECT_DOUBLE_EQ(text.box.left(), e.left) << e.text;
        EXPECT_DOUBLE_EQ(text.box.top(), e.top) << e.text;
    }
    // The column header prints above each column that gets rows: both on the first page, but one
    // on the second, where rows 55 to 60 do not fill the first column.
    EXPECT_EQ(findTexts(doc.page(0), "Nº").size(), 2u);
    EXPECT_EQ(findTexts(doc.page(1), "Nº").size(), 1u);
    EXPECT_TRUE(findTexts(doc.page(1), "29").empty());
    // The band grows to the lowest column, so what follows comes after row 60.
    EXPECT_DOUBLE_EQ(textOn(doc.page(1), "Depois").box.top(), 77);
}

TEST(ReportColumns, AcrossThenDownFillsEachLineOfColumns) {
    SubReportFixture f(10);
    f.sub->report.columns = Columns{7, 5, 1, 3, ColumnOrder::AcrossThenDown};
    f.sub->report.detail.height = 4;
    const Document doc = generate(f.report);
    ASSERT_EQ(doc.pageCount(), 1);
    for (int n = 1; n <= 10; ++n) {
        const TextItem& text = textOn(doc.page(0), QString::number(n));
        // A column takes 5 + 1 = 6 mm, after the margin and a 3 mm offset. Row 8 has (8 - 1) % 7 =
        // 0, so it returns to the first column at 13 mm, one 4 mm line lower at 14 mm.
        EXPECT_DOUBLE_EQ(text.box.left(), 10 + 3 + ((n - 1) % 7) * 6) << n;
        EXPECT_DOUBLE_EQ(text.box.top(), n <= 7 ? 10 : 14) << n;
    }
    // Two lines of 4 mm from 10 mm; the three columns left empty in the second line do not change
    // the height.
    EXPECT_DOUBLE_EQ(textOn(doc.page(0), "Depois").box.top(), 18);
}

TEST(ReportBands, BandsGrowWithTheirSubReportAndStretchTheirFrames) {
    struct Case {
        int rows;
        int lastPage;
        double frameBottomFirstPage;
        double summaryTop;
    };
    // 3 rows: 2 mm above the sub-report, 15 mm of rows, 3 mm below it.
    // 60 rows: 55 rows reach the foot of page 1, 5 more and 3 mm on page 2.
    for (const Case c : {Case{3, 0, 30, 30}, Case{60, 1, 287, 38}}) {
        SubReportFixture f(c.rows);
        f.report.detail.height = 10;
        Shape& frame = f.report.detail.add<Shape>(QRectF(0, 0, 100, 10));
        frame.fill = QColor();
        frame.stretchWithBand = true;
        Line& rule = f.report.detail.add<Line>(QRectF(100, 0, 0, 10));
        rule.edge = Line::Edge::Left;
        rule.stretchWithBand = true;
        // Placed 2 mm down in a 10 mm band and 5 mm high, the sub-report leaves 3 mm below it.
        // That distance is kept as the band grows, so three rows give 2 + 15 + 3 = 20 mm.
        f.sub->rect = QRectF(5, 2, 90, 5);
        f.sub->report.detail.height = 5;
        const Document doc = generate(f.report);
        ASSERT_EQ(doc.pageCount(), c.lastPage + 1) << c.rows;
        // A band that runs over a page gets one piece of its frame on each page, not one box for
        // the whole height. With 60 rows the first piece reaches 287 mm, as 55 rows of 5 mm start
        // at 12 mm.
        const auto frames = itemsOf<BoxItem>(doc.page(0));
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_DOUBLE_EQ(frames[0].box.top(), 10);
        EXPECT_DOUBLE_EQ(frames[0].box.bottom(), c.frameBottomFirstPage) << c.rows;
        EXPECT_DOUBLE_EQ(itemsOf<LineItem>(doc.page(0))[0].line.y2(), c.frameBottomFirstPage) << c.rows;
        const Page& last = doc.page(c.lastPage);
        EXPECT_DOUBLE_EQ(textOn(last, "Depois").box.top(), c.summaryTop) << c.rows;
        const auto lastFrames = itemsOf<BoxItem>(last);
        ASSERT_EQ(lastFrames.size(), 1u);
        EXPECT_DOUBLE_EQ(lastFrames[0].box.bottom(), c.summaryTop) << c.rows;
        // Measured back from the summary: the last row lies 3 mm of band and its own 5 mm above
        // it. For 60 rows that is 38 - 3 - 5 = 30 mm, the fifth row on the second page.
        EXPECT_DOUBLE_EQ(textOn(last, QString::number(c.rows)).box.top(), c.summaryTop - 3 - 5) << c.rows;
    }
}

TEST_F(GroupedReport, AGroupHeaderAlsoReprintsWhenASubReportRunsOver) {
    fill({{"A", 1}});
    MemoryPipeline readings({"N"});
    readings.open(numbered(30));
    report_.detail.height = 5;
    // The frame has no height and starts at the foot of the 5 mm detail, so the readings follow
    // the item's line directly and the band has nothing below them.
    SubReport& sub = report_.detail.add<SubReport>(QRectF(20, 5, 100, 0));
    sub.report.pipeline = &readings;
    sub.report.columnHeader.height = 5;
    sub.report.columnHeader.add<Label>(QRectF(0, 0, 20, 4), QStringLiteral("Leitura"));
    sub.report.detail.height = 10;
    sub.report.detail.add<DBText>(QRectF(0, 0, 20, 4), QStringLiteral("N"));
    const Document doc = generate(report_);
    ASSERT_EQ(doc.pageCount(), 2);
    // Page 1: group header 30-40, detail from 40, readings from 50 to 270.
    EXPECT_DOUBLE_EQ(textOn(doc.page(0), "22").box.top(), 260);
    // The break falls inside a single detail, yet the group header must come back, followed by the
    // sub-report's own column header. They end at 40 and 45 mm, and reading 23 continues there.
    EXPECT_EQ(textsOf(doc.page(1)).mid(0, 4), QStringList({"Cabeçalho", "A", "Leitura", "23"}));
    EXPECT_DOUBLE_EQ(textOn(doc.page(1), "Leitura").box.top(), 40);
    EXPECT_DOUBLE_EQ(textOn(doc.page(1), "23").box.top(), 45);
    EXPECT_DOUBLE_EQ(textOn(doc.page(1), "30").box.top(), 115);
    EXPECT_DOUBLE_EQ(textOn(doc.page(1), "Fim").box.top(), 125);
    EXPECT_EQ(headerPrints_, 2);
}

// Before each detail the sub-report's rows are filled in for the main row:
// <prefix><key>-1, <prefix><key>-2 ..., `firstRows` of them for the row whose
// `keyField` is 1 and `secondRows` for the other.
void fillRowsPerDetail(Report& report, MemoryPipeline& main, const char* keyField, MemoryPipeline& rows,
                       const char* prefix, int firstRows, int secondRows) {
    // The handler keeps references to both pipelines and the two character pointers, so these must
    // outlive each run of the report; the callers pass string literals. It replaces any handler
    // the detail band already had.
    report.detail.BeforePrint = [&main, &rows, keyField, prefix, firstRows, secondRows] {
        // Relies on the main pipeline standing on the row about to be printed. With prefix "L",
        // key 2 and one second row, the result is the single text L2-1.
        const qint64 key = main.value(QString::fromLatin1(keyField)).toInt64();
        std::vector<MemoryPipeline::Row> filled;
        for (int n = 1; n <= (key == 1 ? firstRows : secondRows); ++n)
            filled.push_back({Variant(QStringLiteral("%1%2-%3").arg(QLatin1String(prefix)).arg(key).arg(n))});
        // Replaces the rows of the previous detail. It has to happen before the sub-report is laid
        // out, which is why this runs in BeforePrint.
        rows.open(std::move(filled));
    };
}

// A chamber with two openings: a group whose 10 mm header reprints below a
// 20 mm page header and above a 10 mm page footer; each opening a 5 mm line
// and a kept-together sub-report of 10 mm readings L<opening>-n.
struct ReprintedHeaderFixture {
    ReprintedHeaderFixture(int firstRows, int secondRows) : main({"CAMARA", "ABERTURA"}), readings({"N"}) {
        setPlainPage(report);
        // Both rows carry the same CAMARA, so they form one group, and a header on a later page
        // can only be a reprint.
        main.open({{Variant("A"), Variant(1)}, {Variant("A"), Variant(2)}});
        report.pipeline = &main;
        report.pageHeader.height = 20;
        report.pageFooter.height = 10;
        Group& chamber = report.addGroup(QStringLiteral("CAMARA"));
        chamber.reprintHeader = true;
        chamber.header.height = 10;
        chamber.header.add<DBText>(QRectF(0, 0, 50, 5), QStringLiteral("CAMARA"));
        report.detail.height = 5;
        SubReport& sub = report.detail.add<SubReport>(QRectF(20, 5, 100, 0));
        sub.keepTogether = true;
        sub.report.pipeline = &readings;
        sub.report.detail.height = 10;
        sub.report.detail.add<DBText>(QRectF(0, 0, 20, 4), QStringLiteral("N"));
        // The handler refers to this object's own pipelines, so a fixture must stay where it was
        // built until its report has been generated.
        fillRowsPerDetail(report, main, "ABERTURA", readings, "L", firstRows, secondRows);
    }

    Report report;
    MemoryPipeline main;
    MemoryPipeline readings;
};

TEST(ReportKeepTogether, CountsTheGroupHeaderTheNextPageReprints) {
    struct Case {
        int firstRows, secondRows;
        int pageOfSecond;
        double topOfSecond;
    };
    // Page 1: the header 30-40, the first opening from 40 (readings from 45).
    // Below a reprinted header a page holds the 5 mm line and 23 readings.
    const Case cases[] = {
        {24, 1, 1, 55},  // too long for any page: starts under its header and breaks
        {10, 20, 1, 45},  // moved whole, below the reprinted header
        {10, 24, 0, 150},  // would not fit below the reprinted header either: stays
    };
    for (const Case& c : cases) {
        ReprintedHeaderFixture f(c.firstRows, c.secondRows);
        const Document doc = generate(f.report);
        const std::string trace = std::to_string(c.firstRows) + "+" + std::to_string(c.secondRows);
        EXPECT_DOUBLE_EQ(textOn(doc.page(0), "L1-1").box.top(), 45) << trace;
        // With 24 readings after 10, the block would need 5 + 240 = 245 mm. An empty page has 247
        // mm between header and footer, but 237 mm below the reprinted group header, so moving
        // would not help. With 20 readings it needs 205 mm and moves. In the 24+1 case the first
        // block leaves one reading for page 2, at 40 to 50 mm, so L2-1 comes at 55 mm after its
        // line.
        EXPECT_DOUBLE_EQ(textOn(doc.page(c.pageOfSecond), "L2-1").box.top(), c.topOfSecond) << trace;
        // Checks that the group header stands at the top on each page, whether a block moved there
        // or was split.
        for (int page = 0; page < doc.pageCount(); ++page)
            EXPECT_DOUBLE_EQ(textOn(doc.page(page), "A").box.top(), 30) << trace << " page " << page;
    }
}

// Two main rows; the detail handler fills the sub-report with rows R<id>-n.
struct KeepTogetherFixture {
    KeepTogetherFixture(int firstRows, int secondRows, bool keepTogether) : main({"ID"}), items({"N"}) {
        setPlainPage(report);
        main.open({{Variant(1)}, {Variant(2)}});
        report.pipeline = &main;
        report.detail.height = 10;
        // The sub-report covers the whole 10 mm band, so a block is as high as its rows alone,
        // with no line of its own above them.
        SubReport& sub = report.detail.add<SubReport>(QRectF(0, 0, 190, 10));
        sub.keepTogether = keepTogether;
        sub.report.pipeline = &items;
        sub.report.detail.height = 10;
        sub.report.detail.add<DBText>(QRectF(0, 0, 30, 5), QStringLiteral("N"));
        fillRowsPerDetail(report, main, "ID", items, "R", firstRows, secondRows);
    }

    Report report;
    MemoryPipeline main;
    MemoryPipeline items;
};

TEST(ReportKeepTogether, MovesTheBlockToTheNextPageOnlyWhenThatHelps) {
    struct Case {
        bool keepTogether;
        int secondRows;
        int pageOfSecondBlock;
        double topOfSecondBlock;
    };
    // The first block ends at 210 mm; 7 rows of 10 mm are left on page 1.
    const Case cases[] = {
        {true, 10, 1, 10},  // moved whole
        {false, 10, 0, 210},  // split: 7 rows here, 3 on the next page
        {true, 40, 0, 210},  // longer than a page: moving would not keep it together
    };
    for (const Case& c : cases) {
        KeepTogetherFixture f(20, c.secondRows, c.keepTogether);
        const Document doc = generate(f.report);
        // The 77 mm left under 210 mm are too few for ten rows, which need 100 mm, but a fresh
        // page has 277 mm. Forty rows need 400 mm, so they start where they are.
        EXPECT_DOUBLE_EQ(textOn(doc.page(c.pageOfSecondBlock), "R2-1").box.top(), c.topOfSecondBlock)
            << c.keepTogether << " " << c.secondRows;
        // The first block must not be pulled along: its last row stays at 200 mm on page 1.
        EXPECT_EQ(findTexts(doc.page(0), "R1-20").size(), 1u);
    }
}

TEST(ReportSums, RestartForEachPrintOfTheirSubReportAndFollowAReopenedPipeline) {
    MemoryPipeline main({"ID"});
    MemoryPipeline items({"VALOR"});
    main.open({{Variant(1)}, {Variant(2)}});
    Report report;
    setPlainPage(report);
    report.pipeline = &main;
    report.detail.height = 5;
    // Refills the sub-report's rows for the main row about to print. The first run needs this as
    // well, since the pipeline has not been opened before it.
    report.detail.BeforePrint = [&] {
        if (main.value(QStringLiteral("ID")).toInt64() == 1) items.open({{Variant(1)}, {Variant(2)}, {Variant(3)}});
        else items.open({{Variant(10.5)}, {Variant(1000)}, {Variant::null()}});
    };
    SubReport& sub = report.detail.add<SubReport>(QRectF(0, 0, 100, 5));
    sub.report.pipeline = &items;
    sub.report.detail.height = 5;
    sub.report.detail.add<DBText>(QRectF(0, 0, 20, 5), QStringLiteral("VALOR"));
    sub.report.summary.height = 5;
    DBCalc& sum = sub.report.summary.add<DBCalc>(QRectF(0, 0, 20, 5), QStringLiteral("VALOR"));
    sum.displayFormat = QStringLiteral("#,0.00");
    // The first total is 1 + 2 + 3, the second 10.5 + 1000 without the 6 before it. The null value
    // prints as an empty text and adds nothing. The plain fields show 1000 without a separator;
    // the sum's format groups it.
    const QStringList expected({"1", "2", "3", "6,00", "10,5", "1000", "", "1.010,50"});
    EXPECT_EQ(textsOf(generate(report).page(0)), expected);
    // A second run of the same report must start again from the first main row and with its sums
    // at zero.
    EXPECT_EQ(textsOf(generate(report).page(0)), expected);
}

// A handler that lays the same report out again in the middle of a run (a
// second preview, a print) leaves the run's sums alone.
TEST(ReportSums, BelongToTheirRun) {
    MemoryPipeline rows({"VALOR"});
    rows.open({{Variant(1)}, {Variant(2)}, {Variant(3)}});
    Report report;
    setPlainPage(report);
    report.pipeline = &rows;
    report.detail.height = 5;
    report.summary.height = 5;
    report.summary.add<DBCalc>(QRectF(0, 0, 20, 5), QStringLiteral("VALOR"));
    QStringList nested;
    report.detail.BeforePrint = [&] {
        // Acts once, on the middle row. The nested run passes through this same handler, and the
        // non-empty list makes it return there, so the placeholder must be set before generate()
        // is called or the calls would never end.
        if (!nested.isEmpty() || rows.value(QStringLiteral("VALOR")).toInt64() != 2) return;
        nested << QStringLiteral("...");
        nested = textsOf(generate(report).page(0));
    };
    // The nested run reads the same pipeline to its end, so the outer run gets 1 + 2 + 3 = 6 only
    // if it goes on from row 2 with its own partial sum.
    EXPECT_EQ(textsOf(generate(report).page(0)), QStringList({"6"}));
    EXPECT_EQ(nested, QStringList({"6"}));
}

// A summary near the page foot that only holds a legend its handler hides
// takes no room, so it starts no page of its own.
TEST(ReportSubReports, ABandOfHiddenSubReportsTakesNoRoom) {
    for (const bool hidden : {true, false}) {
        MemoryPipeline main({"N"});
        MemoryPipeline reasons({"MOTIVO"});
        main.open(numbered(27));  // 27 rows of 10 mm: down to 280 mm of 287
        reasons.open({{Variant("Contusão")}});
        Report report;
        setPlainPage(report);
        report.pipeline = &main;
        report.detail.height = 10;
        report.detail.add<DBText>(QRectF(0, 0, 10, 5), QStringLiteral("N"));
        report.summary.height = 13.229;
        SubReport& legend = report.summary.add<SubReport>(QRectF(0, 2, 100, 4));
        legend.report.pipeline = &reasons;
        legend.report.detail.height = 4;
        legend.report.detail.add<DBText>(QRectF(0, 0, 40, 4), QStringLiteral("MOTIVO"));
        // Visibility is decided in the handler, so the room the band needs can be known only after
        // it has run.
        report.summary.BeforePrint = [&] { legend.visible = !hidden; };
        const Document doc = generate(report);
        // The summary would end at 280 + 13.229 = 293.229 mm, past the foot at 287 mm, so it opens
        // a second page when the legend shows.
        EXPECT_EQ(doc.pageCount(), hidden ? 1 : 2) << hidden;
        EXPECT_EQ(findTexts(doc.page(doc.pageCount() - 1), "Contusão").size(), hidden ? 0u : 1u) << hidden;
    }
}

// A totals table whose data set came back empty still prints its heading and
// its total; one whose data set is closed prints nothing.
TEST(ReportSubReports, AnEmptyPipelinePrintsEveryBandButTheDetail) {
    for (const bool open : {true, false}) {
        // Zero rows still leave the pipeline open; closing it is the separate case tested on the
        // next line.
        SubReportFixture f(0);
        if (!open) f.items.close();
        ChildReport& totals = f.sub->report;
        totals.title.height = 5;
        totals.title.add<Label>(QRectF(0, 0, 40, 4), QStringLiteral("Total de Meias Carcaças"));
        totals.columnHeader.height = 5;
        totals.columnHeader.add<Label>(QRectF(0, 0, 40, 4), QStringLiteral("Quantidade"));
        totals.summary.height = 5;
        totals.summary.add<DBCalc>(QRectF(0, 0, 20, 4), QStringLiteral("N"));
        const Document doc = generate(f.report);
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_EQ(textsOf(doc.page(0)), open ? QStringList({"Total de Meias Carcaças", "Quantidade", "0", "Depois"})
                                             : QStringList({"Depois"}));
        // Open, the title, column header and summary take 5 mm each, from 10 to 25 mm. Closed,
        // nothing prints, but the detail band keeps its own 5 mm and ends at 15 mm.
        EXPECT_DOUBLE_EQ(textOn(doc.page(0), "Depois").box.top(), open ? 25 : 15) << open;
    }
}

TEST(ReportSubReports, NestInTheirBandsAndGrowEveryBandAround) {
    MemoryPipeline main({"ID"});
    MemoryPipeline totals({"QUANTIDADE"});
    MemoryPipeline legend({"DESCRICAO"});
    main.open({{Variant(1)}});
    totals.open({{Variant(3)}, {Variant(4)}});
    Report report;
    setPlainPage(report);
    report.pipeline = &main;
    report.detail.height = 5;
    SubReport& outer = report.detail.add<SubReport>(QRectF(0, 0, 100, 5));
    outer.keepTogether = true;
    outer.report.pipeline = &totals;
    outer.report.detail.height = 4;
    outer.report.detail.add<DBText>(QRectF(0, 0, 20, 4), QStringLiteral("QUANTIDADE"));
    outer.report.summary.height = 12;
    outer.report.summary.add<DBCalc>(QRectF(0, 0, 20, 4), QStringLiteral("QUANTIDADE"));
    // The legend has no rows until this handler opens it, so it must run before the inner
    // sub-report is laid out, also when the outer one is kept together.
    outer.report.summary.BeforePrint = [&] { legend.open({{Variant("pH Aceito")}, {Variant("pH Maturação")}}); };
    SubReport& inner = outer.report.summary.add<SubReport>(QRectF(10, 5, 80, 4));
    inner.keepTogether = true;
    inner.report.pipeline = &legend;
    inner.report.detail.height = 4;
    inner.report.detail.add<DBText>(QRectF(0, 0, 40, 4), QStringLiteral("DESCRICAO"));
    report.summary.height = 5;
    report.summary.add<Label>(QRectF(0, 0, 20, 4), QStringLiteral("Depois"));
    const Document doc = generate(report);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(textsOf(doc.page(0)), QStringList({"3", "4", "7", "pH Aceito", "pH Maturação", "Depois"}));
    // Rows 10-18, summary from 18: the legend from 23 to 31 and 3 mm below it.
    EXPECT_DOUBLE_EQ(textOn(doc.page(0), "7").box.top(), 18);
    EXPECT_DOUBLE_EQ(textOn(doc.page(0), "pH Maturação").box.top(), 27);
    EXPECT_DOUBLE_EQ(textOn(doc.page(0), "pH Maturação").box.left(), 20);
    // The inner frame ends 3 mm above the foot of the 12 mm summary, and that distance is kept: 18
    // + 5 + 8 + 3 = 34 mm. The growth has to pass through the outer summary to the main detail
    // band.
    EXPECT_DOUBLE_EQ(textOn(doc.page(0), "Depois").box.top(), 34);
}

TEST(ReportImages, FitTheirFrameAsAsked) {
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // 4000 dots a metre are 4 dots a millimetre, so 200 x 100 pixels make 50 x 25 mm.
    picture.setDotsPerMeterX(4000);  // 50 x 25 mm at its own resolution
    picture.setDotsPerMeterY(4000);
    const struct {
        bool stretch, keepAspect, center;
        QRectF target;  // in the band: the frame is 10, 0, 40, 40
    } cases[] = {
        {true, true, true, {10, 10, 40, 20}},
        {true, true, false, {10, 0, 40, 20}},
        {true, false, false, {10, 0, 40, 40}},
        {false, false, true, {5, 7.5, 50, 25}},
    };
    for (const auto& c : cases) {
        // No pipeline is set: a report without data still gives a page with its page header.
        Report report;
        setPlainPage(report);
        report.pageHeader.height = 40;
        Image& image = report.pageHeader.add<Image>(QRectF(10, 0, 40, 40));
        image.picture = picture;
        image.stretch = c.stretch;
        image.maintainAspectRatio = c.keepAspect;
        image.center = c.center;
        const Document doc = generate(report);
        const auto images = itemsOf<ImageItem>(doc.page(0));
        ASSERT_EQ(images.size(), 1u);
        // Keeping the aspect ratio, the picture shrinks to 40 x 20 mm, and centring leaves (40 -
        // 20) / 2 = 10 mm above it. Unstretched and centred, it is 10 mm wider than the frame and
        // sticks out 5 mm on either side, so its left edge is 10 - 5 = 5 mm. The shift by 10 is
        // the page margin.
        EXPECT_EQ(images[0].target, c.target.translated(10, 10)) << c.stretch << c.keepAspect << c.center;
        // The item keeps the frame as its box even where the picture is smaller or larger than it.
        EXPECT_EQ(images[0].box, QRectF(20, 10, 40, 40));
    }
}

TEST(ReportText, AutoSizeGrowsAwayFromTheAlignedEdgeInsteadOfClipping) {
    MemoryPipeline main({"SIF"});
    main.open({{Variant(QStringLiteral("SIF 1234 - Frigorífico"))}});
    Report report;
    setPlainPage(report);
    report.pipeline = &main;
    report.detail.height = 30;
    const struct {
        double top;
        Qt::Alignment alignment;
        bool autoSize;
    } fields[] = {{0, Qt::AlignRight, true}, {10, Qt::AlignLeft, true}, {20, Qt::AlignRight, false}};
    for (const auto& f : fields) {
        // The frame is 5 mm wide, far narrower than the text, and lies from 110 to 115 mm on the
        // page. The items below are read by index, in the order the fields are added here.
        DBText& text = report.detail.add<DBText>(QRectF(100, f.top, 5, 4), QStringLiteral("SIF"));
        text.alignment = f.alignment;
        text.autoSize = f.autoSize;
    }
    const Document doc = generate(report);
    const auto texts = itemsOf<TextItem>(doc.page(0));
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_GT(texts[0].textWidth, 20);
    EXPECT_NEAR(texts[0].textRect().right(), 115, 1e-9);  // right edge kept, grows to the left
    EXPECT_LT(texts[0].textLeft, 110 - 15);
    EXPECT_FALSE(texts[0].clipped);
    EXPECT_DOUBLE_EQ(texts[1].textLeft, 110);  // grows to the right
    EXPECT_FALSE(texts[1].clipped);
    EXPECT_TRUE(texts[2].clipped);  // a fixed frame clips
}

// The texts that must print whole, at 8 points in frames narrower than them:
// the frame grows away from the edge its alignment keeps, also for the page
// number, which is only known after the last page.
TEST(ReportText, AutoSizedFramesGrowToHoldTheWholeText) {
    const QRectF labelFrame(100, 0, 25.8, 3.175);
    const QRectF pageFrame(100, 2, 11.113, 3.175);
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight}) {
        Report report;
        setPlainPage(report);
        report.pageHeader.height = 5;
        Label& label = report.pageHeader.add<Label>(labelFrame, QStringLiteral("KARVENTO Software"));
        report.pageFooter.height = 6;
        SystemVariable& page = report.pageFooter.add<SystemVariable>(pageFrame, SystemVariableKind::PageNofM);
        // Both elements get the same settings through their common base, so a fixed label and a
        // text filled in later are held to the same rules.
        for (TextElement* text : {static_cast<TextElement*>(&label), static_cast<TextElement*>(&page)}) {
            text->autoSize = true;
            text->alignment = alignment;
        }
        const Document doc = generate(report);
        const struct {
            const char* text;
            QRectF frame;  // on the page
        } expected[] = {{"KARVENTO Software", labelFrame.translated(10, 10)},
                        {"Página 1 de 1", pageFrame.translated(10, 297 - 10 - 6)}};
        for (const auto& e : expected) {
            const TextItem& item = textOn(doc.page(0), e.text);
            const std::string trace = std::string(e.text) + " alignment " + std::to_string(int(alignment));
            // Makes sure the frame really is too narrow; if the text fitted, the checks below
            // would pass without any growth.
            EXPECT_GT(item.textWidth, e.frame.width()) << trace;
            EXPECT_FALSE(item.clipped) << trace;
            EXPECT_LE(item.box.left(), item.textLeft + 1e-9) << trace;
            EXPECT_GE(item.box.right(), item.textRect().right() - 1e-9) << trace;
            // Growth is sideways only: top and height remain those of the frame. For the page
            // number the top is 297 - 10 - 6 + 2 = 283 mm.
            EXPECT_EQ(item.box.top(), e.frame.top()) << trace;
            EXPECT_EQ(item.box.height(), e.frame.height()) << trace;
            // The edge, or the centre, the alignment keeps stays where the frame had it.
            const double moved = alignment == Qt::AlignLeft    ? item.box.left() - e.frame.left()
                                 : alignment == Qt::AlignRight ? item.box.right() - e.frame.right()
                                                               : item.box.center().x() - e.frame.center().x();
            EXPECT_NEAR(moved, 0, 1e-9) << trace;
        }
    }
}

TEST(ReportText, FieldsPrintWithTheirFormatsAndBlankZeros) {
    MemoryPipeline main({"LOTE", "FECHAMENTO", "PH"});
    const QDateTime closing(QDate(2024, 3, 9), QTime(14, 5, 7));
    main.open(
        {{Variant(0), Variant(closing), Variant(6.126)}, {Variant(7), Variant(closing.addDays(1)), Variant(-0.5)}});
    Report report;
    setPlainPage(report);
    report.pipeline = &main;
    report.detail.height = 5;
    // The zero in the first row prints as an empty text that still counts as an item, while the 7
    // in the second row prints as usual.
    report.detail.add<DBText>(QRectF(0, 0, 10, 4), QStringLiteral("LOTE")).blankWhenZero = true;
    // In these formats mm is the month and nn the minutes, so 14:05:07 on 9 March shows 03 and 05
    // in their places.
    report.detail.add<DBText>(QRectF(10, 0, 40, 4), QStringLiteral("FECHAMENTO")).displayFormat =
        QStringLiteral("dd/mm/yyyy hh:nn:ss");
    report.detail.add<DBText>(QRectF(50, 0, 20, 4), QStringLiteral("FECHAMENTO")).displayFormat =
        QStringLiteral("dd/mm/yyyy");
    // The part after the semicolon formats negative numbers. The comma and point in the format
    // stand for the grouping and decimal separators, which come out as point and comma: 6.126
    // becomes 6,13 and -0.5 becomes -0,50.
    report.detail.add<DBText>(QRectF(70, 0, 10, 4), QStringLiteral("PH")).displayFormat =
        QStringLiteral("#,0.00;-#,0.00");
    const Document doc = generate(report);
    EXPECT_EQ(textsOf(doc.page(0)), QStringList({"", "09/03/2024 14:05:07", "09/03/2024", "6,13",  //
                                                 "7", "10/03/2024 14:05:07", "10/03/2024", "-0,50"}));
}

TEST(ReportText, SystemDateUsesItsFormatAndTheTimeOfTheRun) {
    Report report;
    setPlainPage(report);
    report.pageFooter.height = 5;
    // Without a format of its own, the date is expected as dd/mm/yyyy.
    report.pageFooter.add<SystemVariable>(QRectF(0, 0, 30, 4), SystemVariableKind::Date);
    report.pageFooter.add<SystemVariable>(QRectF(30, 0, 30, 4), SystemVariableKind::Date).displayFormat =
        QStringLiteral("yyyy-mm-dd hh:nn");
    const Document doc = generate(report);
    ASSERT_EQ(doc.pageCount(), 1);
    const ph::FormatSettings& fs = ph::FormatSettings::process();
    // The expected texts are built from the document's print time rather than the clock, so a
    // minute or a day that turns during the test cannot break them. The clock is compared
    // separately, with a minute's tolerance.
    EXPECT_EQ(textsOf(doc.page(0)),
              QStringList({fs.formatDateTime(QStringLiteral("dd/mm/yyyy"), doc.printTime()),
                           fs.formatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), doc.printTime())}));
    EXPECT_LE(qAbs(doc.printTime().secsTo(QDateTime::currentDateTime())), 60);
}

}  // namespace
