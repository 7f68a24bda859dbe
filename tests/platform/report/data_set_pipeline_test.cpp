/*
 * Runs reports whose rows come from a database query: a DataSetPipeline wraps a ClientDataSet,
 * while report handlers open, filter and close that data set themselves. The pipeline thus has
 * rows once a handler has opened the query, and handlers can read the current row from the data
 * set directly. A shared fixture then takes a longer query through a complete, a cancelled and a
 * failing run, checking what stays open on the connection.
 */
#include "platform/report/data_set_pipeline.h"
#include "platform/data/client_data_set.h"
#include "platform/report/report_generator.h"
#include "report_test_support.h"
#include "support/test_database.h"

using namespace ph::report;
using namespace ph::report::test;

namespace {

TEST(DataSetPipeline, PrintsTheRowsOfAClientDataSetAndMovesItsCursor) {
    ph::test::TestDatabase db;
    db.exec(QStringLiteral("CREATE TABLE LEITURA (LOTE NUMBER(4,0), VALOR_PH NUMBER(4,2))"));
    db.exec(QStringLiteral("INSERT INTO LEITURA VALUES (12, 5.8), (12, 6.1), (15, 5.6)"));
    ph::Connection connection(QStringLiteral("teste"));
    db.configure(connection);
    ph::ClientDataSet readings(connection);
    readings.sql() << QStringLiteral("SELECT LOTE, VALOR_PH FROM LEITURA WHERE LOTE = :LOTE ORDER BY VALOR_PH");

    DataSetPipeline pipeline(readings);
    Report report;
    setPlainPage(report);
    report.pipeline = &pipeline;
    report.BeforePrint = [&] {
        readings.close();
        // The parameter is set as the run starts, before rows are read: 5.8 and 6.1 of LOTE 12
        // print, 5.6 of LOTE 15 stays out.
        readings.setParam(QStringLiteral("LOTE"), 12);
        readings.open();
    };
    report.detail.height = 5;
    report.detail.add<DBText>(QRectF(0, 0, 20, 4), QStringLiteral("VALOR_PH")).displayFormat = QStringLiteral("#,0.00");
    QStringList seenByHandler;
    // Reads the data set, not the pipeline, so the logged values match the page only if printing
    // moves the data set's own cursor. The mask belongs to the DBText: the handler gets 5,8 where
    // the page shows 5,80.
    report.detail.BeforePrint = [&] { seenByHandler << readings.value(QStringLiteral("VALOR_PH")).toString(); };

    const Document doc = generate(report);
    EXPECT_EQ(textsOf(doc.page(0)), QStringList({"5,80", "6,10"}));
    EXPECT_EQ(seenByHandler, QStringList({"5,8", "6,1"}));

    readings.close();
    EXPECT_FALSE(pipeline.isOpen());
    EXPECT_FALSE(pipeline.hasRow(0));
}

// One main row whose sub-report prints 60 readings of 10 mm over three
// pages, read from a data set that reads them as they print; the report lets
// the readings go when its run ends. VALOR of the reading numbered `failing`
// cannot be computed: the database fails half-way.
struct LongSection {
    explicit LongSection(int failing = 0) : main({"CAMARA"}), pipeline(readings) {
        db.exec(QStringLiteral("CREATE TABLE LEITURA (N NUMBER(4,0))"));
        db.exec(
            QStringLiteral("WITH RECURSIVE SEQ(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM SEQ WHERE N < 60) "
                           "INSERT INTO LEITURA SELECT N FROM SEQ"));
        db.configure(connection);
        readings.setUnidirectional(true);
        // The abs of the smallest 64-bit integer overflows, which is an error. N runs from 1 to
        // 60, so the default `failing` of 0 matches no row.
        readings.sql() << QStringLiteral(
                              "SELECT N, CASE WHEN N = %1 THEN abs(-9223372036854775808) ELSE N END VALOR FROM LEITURA")
                              .arg(failing);
        main.open({{ph::Variant(101)}});
        setPlainPage(report);
        report.pipeline = &main;
        report.detail.height = 10;
        report.detail.BeforePrint = [this] { readings.open(); };
        auto& sub = report.detail.add<SubReport>(QRectF(0, 0, 190, 10));
        sub.report.pipeline = &pipeline;
        sub.report.detail.height = 10;
        sub.report.detail.add<DBText>(QRectF(0, 0, 20, 4), QStringLiteral("VALOR"));
        report.AfterPrint = [this] {
            ++runsEnded;
            readings.close();
        };
    }

    bool statementUnderWay() { return ph::test::statementUnderWay(connection); }

    // Order matters: each member is built from ones above it (connection, readings, pipeline), and
    // destruction runs backwards, so the report goes before the pipelines it points to.
    ph::test::TestDatabase db;
    ph::Connection connection{QStringLiteral("teste")};
    ph::ClientDataSet readings{connection};
    MemoryPipeline main;
    DataSetPipeline pipeline;
    Report report;
    int runsEnded = 0;
};

TEST(DataSetPipeline, ALongSectionReadsItsRowsAsTheyPrintAndLeavesNothingUnderWayHoweverTheRunEnds) {
    {
        LongSection section;
        const Document doc = generate(section.report);
        ASSERT_EQ(doc.pageCount(), 3);
        QStringList printed;
        for (int page = 0; page < doc.pageCount(); ++page) printed << textsOf(doc.page(page));
        QStringList expected;
        for (int n = 1; n <= 60; ++n) expected << QString::number(n);
        EXPECT_EQ(printed, expected);
        EXPECT_EQ(section.runsEnded, 1);
    }
    {
        LongSection section;
        ReportGenerator generator(section.report);
        // Page 1 takes 27 of the 60 rows, so the query still has rows to give when the first call
        // comes.
        generator.OnProgress = [&](int) {
            EXPECT_TRUE(section.statementUnderWay());
            generator.cancel();
        };
        EXPECT_THROW(generator.generate(), GenerationCancelled);
        EXPECT_EQ(section.runsEnded, 1);
        EXPECT_FALSE(section.statementUnderWay());
    }
    {
        // Reading 40 falls on page 2 (rows 28 to 54), so the error strikes with a page already
        // laid out; AfterPrint must still run, once, and close the query.
        LongSection section(40);
        EXPECT_THROW(generate(section.report), ph::DatabaseError);
        EXPECT_EQ(section.runsEnded, 1);
        EXPECT_FALSE(section.statementUnderWay());
    }
}

}  // namespace
