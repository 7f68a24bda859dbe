#include "platform/report/data_set_pipeline.h"
#include "platform/data/client_data_set.h"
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
        readings.setParam(QStringLiteral("LOTE"), 12);
        readings.open();
    };
    report.detail.height = 5;
    report.detail.add<DBText>(QRectF(0, 0, 20, 4), QStringLiteral("VALOR_PH")).displayFormat = QStringLiteral("#,0.00");
    QStringList seenByHandler;
    report.detail.BeforePrint = [&] { seenByHandler << readings.value(QStringLiteral("VALOR_PH")).toString(); };

    const Document doc = generate(report);
    EXPECT_EQ(textsOf(doc.page(0)), QStringList({"5,80", "6,10"}));
    EXPECT_EQ(seenByHandler, QStringList({"5,8", "6,1"}));

    readings.close();
    EXPECT_FALSE(pipeline.isOpen());
    EXPECT_EQ(pipeline.recordCount(), 0);
}

}  // namespace
