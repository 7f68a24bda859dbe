/*
 * Checks when the handlers of a report run and what they may change. Small in-memory pipelines
 * feed a main report, often with a sub-report inside a band; handlers log, refill pipelines,
 * recolour or hide elements, and the tests compare the log or the finished page with what is
 * expected. A band's BeforePrint comes before its contents are laid out, so what it sets shows on
 * that same band. The last test follows the progress callback and cancelling across several runs
 * of one generator.
 */
#include "report_test_support.h"

using namespace ph::report;
using namespace ph::report::test;
using ph::Variant;

namespace {

TEST(ReportEvents, RunInPrintingOrderAndAReopenedPipelinePrintsItsNewRows) {
    // The pipelines are declared before the report because it keeps plain pointers to them, and
    // locals are destroyed in reverse order.
    MemoryPipeline main({"CAMARA", "ABERTURA"});
    MemoryPipeline readings({"LEITURA"});
    main.open({{Variant("C1"), Variant(1)}, {Variant("C1"), Variant(2)}});
    Report report;
    setPlainPage(report);
    report.pipeline = &main;
    QStringList log;
    // The name is captured by value, since the parameter is gone when the handler runs; the log is
    // captured by reference so that the handlers all write to one list.
    auto logged = [&log](Band& band, QString name) { band.BeforePrint = [&log, name] { log << name; }; };
    report.BeforePrint = [&] { log << "report"; };
    logged(report.pageHeader, "page header");
    logged(report.pageFooter, "page footer");
    logged(report.summary, "summary");
    Group& chamber = report.addGroup(QStringLiteral("CAMARA"));
    logged(chamber.header, "chamber header");
    logged(chamber.footer, "chamber footer");
    report.detail.height = 5;
    // Refills the inner pipeline before the sub-report in this band reads it. Opening 1 supplies
    // L1a and L1b, and opening 2 replaces them with L2a and L2b; a sub-report that kept its
    // earlier rows or position would show up in both the log and the page.
    report.detail.BeforePrint = [&] {
        const qint64 opening = main.value(QStringLiteral("ABERTURA")).toInt64();
        log << QStringLiteral("opening %1").arg(opening);
        readings.open({{Variant(QStringLiteral("L%1a").arg(opening))}, {Variant(QStringLiteral("L%1b").arg(opening))}});
    };
    SubReport& sub = report.detail.add<SubReport>(QRectF(0, 0, 100, 5));
    sub.report.pipeline = &readings;
    sub.report.detail.height = 5;
    sub.report.detail.add<DBText>(QRectF(0, 0, 20, 4), QStringLiteral("LEITURA"));
    sub.report.detail.BeforePrint = [&] { log << readings.value(QStringLiteral("LEITURA")).toString(); };
    logged(sub.report.summary, "readings summary");

    const Document doc = generate(report);
    // Both main rows share CAMARA C1, so the group header and footer appear once around them. The
    // sub-report's summary comes once per main row, and the page footer comes last, after the
    // report's summary.
    EXPECT_EQ(log, QStringList({"report", "page header", "chamber header",  //
                                "opening 1", "L1a", "L1b", "readings summary",  //
                                "opening 2", "L2a", "L2b", "readings summary",  //
                                "chamber footer", "summary", "page footer"}));
    EXPECT_EQ(textsOf(doc.page(0)), QStringList({"L1a", "L1b", "L2a", "L2b"}));
}

TEST(ReportEvents, GroupFootersPrintWhileTheLastRowOfTheirGroupIsCurrent) {
    MemoryPipeline main({"CAMARA", "ABERTURA"});
    main.open({{Variant("C1"), Variant(1)}, {Variant("C1"), Variant(2)}, {Variant("C2"), Variant(3)}});
    Report report;
    setPlainPage(report);
    report.pipeline = &main;
    Group& chamber = report.addGroup(QStringLiteral("CAMARA"));
    chamber.footer.height = 5;
    chamber.footer.add<DBText>(QRectF(0, 0, 20, 4), QStringLiteral("ABERTURA"));
    const Document doc = generate(report);
    // C1 ends with ABERTURA 2 and C2 with 3. The change of group shows only once row 3 has been
    // looked at, yet the footer of C1 must print 2, so the pipeline has to stand on the group's
    // last row again while the footer prints.
    EXPECT_EQ(textsOf(doc.page(0)), QStringList({"2", "3"}));
}

TEST(ReportEvents, HandlerChangesShowOnTheBandTheyRunFor) {
    MemoryPipeline main({"ID"});
    MemoryPipeline readings({"STATUS", "ANOMALIAS"});
    main.open({{Variant(1)}});
    readings.open({{Variant("Conforme A"), Variant("07")},
                   {Variant("Conforme B"), Variant("  ")},
                   {Variant("Conforme C"), Variant::null()},
                   {Variant("Conforme D"), Variant("12")}});
    Report report;
    setPlainPage(report);
    report.pipeline = &main;
    report.detail.height = 5;
    SubReport& sub = report.detail.add<SubReport>(QRectF(0, 0, 100, 5));
    sub.report.pipeline = &readings;
    sub.report.detail.height = 4;
    Shape& cell = sub.report.detail.add<Shape>(QRectF(0, 0, 50, 4));
    DBText& status = sub.report.detail.add<DBText>(QRectF(0, 0, 50, 3), QStringLiteral("STATUS"));
    sub.report.detail.BeforePrint = [&] {
        // Blanks and null both count as no anomaly: "  " trims to an empty string and null reads
        // as one, so rows B and C stay white while "07" and "12" turn red.
        const bool anomaly = !readings.value(QStringLiteral("ANOMALIAS")).toString().trimmed().isEmpty();
        // The same two elements serve all four rows and keep what was last set, so both outcomes
        // are assigned each time; otherwise the red of row A would carry over to row B.
        cell.fill = anomaly ? QColor(255, 0, 0) : QColor(255, 255, 255);
        status.color = anomaly ? QColor(255, 255, 255) : QColor(0, 0, 0);
    };
    const Document doc = generate(report);
    const auto cells = itemsOf<BoxItem>(doc.page(0));
    const auto texts = itemsOf<TextItem>(doc.page(0));
    ASSERT_EQ(cells.size(), 4u);
    ASSERT_EQ(texts.size(), 4u);
    const QColor red(255, 0, 0), white(255, 255, 255), black(0, 0, 0);
    const QColor fills[] = {red, white, white, red};
    const QColor inks[] = {white, black, black, white};
    // Each row yields one box and one text, so index i is the same row in both lists. Finding
    // distinct colours also shows that a placed item keeps its own, whatever later rows set on the
    // element.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cells[i].fill, fills[i]) << i;
        EXPECT_EQ(texts[i].color, inks[i]) << i;
    }
}

TEST(ReportEvents, AHandlerCanHideASubReportOrABand) {
    // Runs once with an empty legend and once with two rows, because the sub-report has a title
    // that must vanish along with it when there is nothing to list.
    for (const int legendRows : {0, 2}) {
        MemoryPipeline main({"ID"});
        MemoryPipeline legend({"CODIGO"});
        main.open({{Variant(1)}, {Variant(2)}});
        legend.open(numbered(legendRows));
        Report report;
        setPlainPage(report);
        report.pipeline = &main;
        report.detail.height = 5;
        report.detail.add<DBText>(QRectF(0, 0, 20, 4), QStringLiteral("ID"));
        // Assigned either way on each row, as the flag stays on the band between rows.
        report.detail.BeforePrint = [&] { report.detail.visible = main.value(QStringLiteral("ID")).toInt64() != 2; };
        report.summary.height = 13;
        SubReport& reasons = report.summary.add<SubReport>(QRectF(0, 3, 100, 5));
        reasons.report.pipeline = &legend;
        reasons.report.title.height = 5;
        reasons.report.title.add<Label>(QRectF(0, 0, 50, 4), QStringLiteral("Motivo Desclassificações"));
        reasons.report.detail.height = 5;
        reasons.report.detail.add<DBText>(QRectF(0, 0, 20, 4), QStringLiteral("CODIGO"));
        report.summary.BeforePrint = [&] { reasons.visible = legend.recordCount() > 0; };
        const Document doc = generate(report);
        // The main row with ID 2 is hidden, so the first "1" is the main row and the "1", "2"
        // after the title are legend rows. With no legend only that first "1" is left.
        const QStringList expected =
            legendRows ? QStringList({"1", "Motivo Desclassificações", "1", "2"}) : QStringList({"1"});
        EXPECT_EQ(textsOf(doc.page(0)), expected);
    }
}

TEST(ReportProgress, ReportsEachPageAndCanBeCancelled) {
    MemoryPipeline main({"N"});
    main.open(numbered(60));
    Report report;
    setPlainPage(report);
    report.pipeline = &main;
    report.detail.height = 10;  // 27 rows a page: 3 pages
    report.detail.add<DBText>(QRectF(0, 0, 20, 4), QStringLiteral("N"));
    ReportGenerator generator(report);
    std::vector<int> progress;
    // The argument is the number of pages so far, counted from 1: 60 rows at 27 a page fill pages
    // of 27, 27 and 6, giving calls 1, 2 and 3.
    generator.OnProgress = [&](int pages) { progress.push_back(pages); };
    EXPECT_EQ(generator.generate().pageCount(), 3);
    EXPECT_EQ(progress, std::vector<int>({1, 2, 3}));

    progress.clear();
    generator.OnProgress = [&](int pages) {
        progress.push_back(pages);
        if (pages == 2) generator.cancel();
    };
    // The cancel comes from inside the callback for page 2 and takes effect before page 3 is
    // reported; the caller gets an exception, not a shortened document.
    EXPECT_THROW(generator.generate(), GenerationCancelled);
    EXPECT_EQ(progress, std::vector<int>({1, 2}));

    // Replaces the cancelling handler, which would stop this run at page 2 as well.
    generator.OnProgress = [](int) {};
    EXPECT_EQ(generator.generate().pageCount(), 3);  // a new run starts afresh
}

}  // namespace
