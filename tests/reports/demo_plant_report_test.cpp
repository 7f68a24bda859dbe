/*
 * Writes a generated plant into a temporary SQLite file and opens the report's data sets on it in
 * the order they depend on each other. The line and the slaughter date select the chamber
 * openings, and each opening in turn selects its items, total and lots. The readings counted along
 * the way must agree with the totals and with the number asked of the generator. The anomaly rows
 * then supply the legend rows that are inserted before both legends are opened.
 */
#include "hostdb/demo_plant.h"
#include "reports/ph_registry/ph_registry_data.h"
#include "session/global_library.h"
#include "support/test_database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The report's data sets on a generated plant, as the demo runs them.
TEST(DemoPlantReport, EveryDataSetOpensOnTheGeneratedSlaughterDay) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant.sqlite"));
    ph::hostdb::DemoPlantOptions options;
    options.password = QStringLiteral("demo");
    options.rolePassword = QString::fromLatin1(ph::test::kTestRolePassword);
    options.slaughterDate = QDate(2026, 12, 15);
    options.chambers = 4;
    options.readings = 120;
    {
        // The handle lives in its own block because Qt wants no QSqlDatabase copy left alive when
        // removeDatabase is called on the connection name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo-report"));
        db.setDatabaseName(path);
        db.open();
        ph::hostdb::writeDemoPlant(db, options);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo-report"));

    TGlobal_Library module(nullptr);
    module.DBXConnection.setDatabase(QStringLiteral("sqlite:") + path);
    module.DBXConnection.setUserName(options.user);
    module.DBXConnection.setPassword(options.password);
    module.DBXConnection.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
    ph::PhRegistryData data(module.DBXConnection);

    data.openLinhaProducao();
    EXPECT_EQ(data.cds_LinhaProducao.recordCount(), 2);  // the third company is not the demo user's
    EXPECT_EQ(data.cds_LinhaProducao.value(QStringLiteral("ID_LINHA_PRODUCAO")).toInt64(), ph::hostdb::kDemoMainLine);
    EXPECT_TRUE(data.printsEmissionDate(1));

    ph::ReportSelection selection;
    selection.idLinhaProducao = ph::hostdb::kDemoMainLine;
    selection.dataAbate = options.slaughterDate;
    data.openRelatorio(selection);
    // One row for each chamber asked for, here four. The loop below walks these rows, so a wrong
    // count ends the test at this point.
    ASSERT_EQ(data.cds_Relatorio.recordCount(), options.chambers);

    int readings = 0;
    double totals = 0;
    for (data.cds_Relatorio.first(); !data.cds_Relatorio.eof(); data.cds_Relatorio.next()) {
        // The opening is taken from the row cds_Relatorio stands on, so it has to be read again
        // after each step of the loop.
        const ph::OpeningSelection opening = data.currentOpening(selection);
        data.openRelatorioItem(opening);
        int openingReadings = 0;
        // There is no call to first() here: the count relies on openRelatorioItem leaving the
        // cursor on the first row.
        for (; !data.cds_RelatorioItem.eof(); data.cds_RelatorioItem.next()) ++openingReadings;
        readings += openingReadings;
        data.openTotal(opening);
        totals += data.CDS_Total.value(QStringLiteral("QTDE_TOTAL")).toDouble();
        data.openLotes(opening);
        EXPECT_FALSE(data.cds_lotes.isEmpty());
        // Two readings count as one head: 30 readings in an opening must show as 15. Dividing by
        // 2.0 keeps the half when the count is odd, so 31 gives 15.5.
        EXPECT_DOUBLE_EQ(data.cds_Relatorio.value(QStringLiteral("TOTAL_CABECAS_CAMARA")).toDouble(),
                         openingReadings / 2.0);
    }
    EXPECT_EQ(readings, options.readings);
    EXPECT_EQ(totals, options.readings);

    data.openAnomalias(selection);
    EXPECT_EQ(data.Q_Anomalias.recordCount(), options.readings);
    for (data.Q_Anomalias.first(); !data.Q_Anomalias.eof(); data.Q_Anomalias.next()) {
        // Key 5 gets one row for each reading's SIGLA, repeats included. Key 6 gets one for each
        // code in the comma-separated list, so "07,12" adds two and a null list adds none.
        data.insertLegendRow(5, data.Q_Anomalias.value(QStringLiteral("SIGLA")).toString(), 1.0);
        const ph::Variant codes = data.Q_Anomalias.value(QStringLiteral("ANOMALIAS"));
        if (!codes.isNull())
            for (const QString& code : codes.toString().split(QLatin1Char(','))) data.insertLegendRow(6, code, 1.0);
    }
    // The loop over the openings left this data set past its last row, so it must go back before
    // currentOpening reads from it.
    data.cds_Relatorio.first();
    const ph::OpeningSelection first = data.currentOpening(selection);
    data.openLegenda(first.idCamara, first.idHistoricoAberturaCamara);
    EXPECT_FALSE(data.CDS_Legenda.isEmpty());
    data.openLegendaAnomalias();
    EXPECT_FALSE(data.cdsLegendaAnomalias.isEmpty());
}

}  // namespace
