#include "platform/data/sql_catalogue.h"
#include "platform/report/print_dialog.h"
#include "report_window_fixture.h"
#include "reports/ph_registry/f_rmapa_registro_ph_v6.h"
#include "reports/ph_registry/report_statements.h"
#include "support/pdf_text.h"
#include "support/recording_driver.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using ph::test::DriverRecording;
using ph::test::OracleColumn;
using ph::test::RecordedExecution;
using ph::test::ScriptedResult;

const QDate kDay(2024, 10, 27);  // Europe's clocks went back that night

QDateTime at(const QDate& day, int hour, int minute = 0) {
    // As Qt's Oracle driver hands a DATE over: with an offset.
    return QDateTime(day, QTime(hour, minute), Qt::OffsetFromUTC, -3 * 3600);
}

// The first two lines of a catalogue statement, up to its first placeholder:
// enough to tell it from the others as the driver receives it.
QString head(const char* name) {
    const QString text = ph::sqlText(ph::kReportSubsystem, QString::fromLatin1(name), ph::Engine::Oracle);
    return text.section(QLatin1Char('\n'), 0, 1).section(QLatin1Char(':'), 0, 0);
}

OracleColumn text(const char* name) { return OracleColumn::varchar2(QString::fromLatin1(name), 100); }
OracleColumn number(const char* name, int precision = 10, int scale = 0) {
    return OracleColumn::number(QString::fromLatin1(name), precision, scale);
}
OracleColumn date(const char* name) { return OracleColumn::date(QString::fromLatin1(name)); }

// One chamber opened on the day with two readings, one of them rejected for
// an anomaly, as the plant's Oracle server would return them.
QVector<ScriptedResult> plantRows() {
    return {
        ScriptedResult::sessionLanguage(),
        {head("Q_LinhaProducao"),
         {number("ID_LINHA_PRODUCAO"), number("CODIGO_EMPRESA", 4), text("DESCRICAO"), number("CAMPO_ORDEM", 1)},
         {{10.0, 1.0, QStringLiteral("ABATE BOVINOS"), 1.0}},
         {}},
        {head("data_emissao_relatorio"), {number("DATA_EMISSAO_RELATORIO", 1)}, {{1.0}}, {}},
        {head("Q_Relatorio"),
         {number("ID_HISTORICO_ABERTURA_CAMARA"), number("ID_CAMARA"), date("DATA_ABATE"), date("DATA_ABERTURA_CAMARA"),
          date("DATA_FECHAMENTO_CAMARA"), date("DATA_INICIO_COLETA"), date("DATA_FIM_COLETA"), number("MATURACAO", 1),
          text("SIF"), text("DESCRICAO_LINHA"), number("CODIGO_CAMARA", 4), text("DESCRICAO_CAMARA"), text("USUARIO"),
          text("TOTAL_HORAS"), text("DESC_MATURACA"), text("SITUACAO_FILTRO"), number("TOTAL_CABECAS_CAMARA", 0, -127)},
         {{501.0, 7.0, at(kDay, 0), at(kDay, 7), at(kDay.addDays(1), 7, 30), at(kDay, 8), at(kDay, 9), 0.0,
           QStringLiteral("Serviço de Inspeção Federal - 1234 - Frigorífico"), QStringLiteral("ABATE BOVINOS"), 7.0,
           QStringLiteral("7 - CÂMARA SETE"), QStringLiteral("VORTA"), QStringLiteral("24:30"),
           QStringLiteral("SEM MATURAÇÃO"), QStringLiteral("Todas"), 1.0}},
         {}},
        {head("Q_Lotes"), {number("LOTE", 3)}, {{12.0}}, {}},
        {head("Q_RelatorioItem"),
         {number("LOTE", 3), number("SEQUENCIAL", 4), text("BANDA"), text("PROCEDENCIA"), text("NUMERO_DIA"),
          number("VALOR_PH", 4, 2), text("STATUS"), text("ANOMALIAS")},
         {{12.0, 345.0, QStringLiteral("A"), QStringLiteral("UE"), QStringLiteral("0345"), 5.87,
           QStringLiteral("UE, CHINA"), QVariant(QMetaType(QMetaType::QString))},
          {12.0, 345.0, QStringLiteral("B"), QStringLiteral("UE"), QStringLiteral("0345"), 6.41,
           QStringLiteral("MERCADO INTERNO"), QStringLiteral("17")}},
         {}},
        {head("Q_Total"),
         {text("STATUS"), text("SITUACAO"), number("QUANTIDADE", 0, -127), number("QTDE_TOTAL", 0, -127)},
         {{QStringLiteral("UE, CHINA"), QStringLiteral("Número de Carcaças Aprovadas:"), 1.0, 2.0},
          {QStringLiteral("MERCADO INTERNO"), QStringLiteral("Número de Carcaças Reprovadas:"), 1.0, 2.0}},
         {}},
        {head("Q_Anomalias"),
         {text("ANOMALIAS"), text("SIGLA")},
         {{QVariant(QMetaType(QMetaType::QString)), QStringLiteral("UE")},
          {QStringLiteral("17"), QStringLiteral("UE")}},
         {}},
        {head("Q_Legenda"),
         {text("DESCRICAO"), text("PH"), text("DESCRICAO_PH")},
         {{QStringLiteral("UE - UNIÃO EUROPEIA"), QStringLiteral(">= 5,50 E <= 5,90"), QStringLiteral("pH Aceito")}},
         {}},
        {head("qLegendaAnomalias"),
         {number("CODIGO", 4), text("DESCRICAO"), number("QTDE", 0, -127)},
         {{17.0, QStringLiteral("CONTUSÃO"), 1.0}},
         {}},
    };
}

// The data module and the report window on the plant's Oracle service,
// through the recording driver.
class OracleReport : public ::testing::Test {
protected:
    void SetUp() override {
        savedLibrary_ = Global_Library;
        Global_Library = &module;
        recording.results = plantRows();
        driver.configure(module.DBXConnection);
        module.DBXConnection.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
        module.DBXConnection.open();
        ph::test::showReportWindow(window, module.DBXConnection, kDay);
    }

    void TearDown() override {
        window.reset();
        module.DBXConnection.close();
        Global_Library = savedLibrary_;
    }

    // Prints the report into a PDF file and returns its text.
    QString printedText() {
        const QString file = dir.filePath(QStringLiteral("r10.pdf"));
        ph::test::PdfPrinter printer(file);
        QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
        EXPECT_EQ(printer.shown(), 1);
        return ph::test::pdfText(file);
    }

    ph::test::RecordingOracleDriver driver;
    DriverRecording& recording = driver.recording();
    TGlobal_Library module{nullptr};
    std::unique_ptr<TF_RMapaRegistroPHV6> window;
    QTemporaryDir dir;

private:
    TGlobal_Library* savedLibrary_ = nullptr;
};

TEST_F(OracleReport, AWholeRunPrintsTheScriptedRowsAndBindsEveryPlaceholder) {
    const QString text = printedText();
    for (const char* expected :
         {"7 - CÂMARA SETE", "ABATE BOVINOS", "5,87", "6,41", "UE - UNIÃO EUROPEIA", ">= 5,50 E <= 5,90", "CONTUSÃO",
          "0345", "Serviço de Inspeção Federal - 1234", "24:30"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    for (const char* name : {"Q_LinhaProducao", "Q_Relatorio", "Q_Lotes", "Q_RelatorioItem", "Q_Total", "Q_Anomalias",
                             "Q_Legenda", "qLegendaAnomalias", "inserir_clausula_quantidade", "data_emissao_relatorio"})
        EXPECT_FALSE(recording.executionsOf(head(name)).isEmpty()) << name << " did not run";
    for (const RecordedExecution& e : recording.executions)
        EXPECT_EQ(e.values.size(), DriverRecording::placeholderCount(e.text)) << e.text.toStdString();
}

// Run again under time zones with daylight saving: the slaughter day reaches
// Oracle as day/month/year text, whatever the zone.
class DaylightSavingOracleReport : public OracleReport {};

TEST_F(DaylightSavingOracleReport, TheSlaughterDayIsBoundAsDayMonthYearText) {
    printedText();
    for (const char* name : {"Q_Relatorio", "Q_Anomalias"}) {
        const QVector<RecordedExecution> runs = recording.executionsOf(head(name));
        ASSERT_FALSE(runs.isEmpty()) << name;
        int days = 0;
        for (const QVariant& value : runs.first().values) {
            if (value.metaType().id() == QMetaType::QDateTime) ADD_FAILURE() << name << " binds a date-time";
            days += value.toString() == QStringLiteral("27/10/2024");
        }
        EXPECT_GE(days, 1) << name;
    }
}

// Each batch of legend rows is written whole or not at all: a savepoint of
// the run's transaction, which the batch does not end.
TEST_F(OracleReport, TheLegendRowsGoAsArrayExecutionsEachAllOrNoneInsideTheRun) {
    printedText();
    const QVector<RecordedExecution> inserts = recording.executionsOf(head("inserir_clausula_quantidade"));
    ASSERT_EQ(inserts.size(), 2);  // the qualifications, then the anomaly codes
    for (const RecordedExecution& e : inserts) {
        EXPECT_TRUE(e.arrayBound);
        EXPECT_TRUE(e.inTransaction);
    }
    EXPECT_EQ(recording.executionsOf(QStringLiteral("SAVEPOINT")).size(), 2);
    EXPECT_EQ(recording.transactions, (QStringList{QStringLiteral("begin"), QStringLiteral("commit")}));
}

// Every statement of a run reads one snapshot: Qt's Oracle driver begins a
// transaction without choosing its isolation and commits each statement made
// outside one. So the session's transactions are made serializable first
// (a read-only one would refuse the scratch rows), one transaction spans the
// run with every statement made inside it, and the session is set back after.
TEST_F(OracleReport, AWholeRunReadsInOneSerializableTransaction) {
    recording.executions.clear();
    printedText();
    const QVector<RecordedExecution>& runs = recording.executions;
    const auto indexOf = [&](const QString& text) {
        for (int i = 0; i < runs.size(); ++i)
            if (runs[i].text == text) return i;
        return -1;
    };
    const int serializable = indexOf(QStringLiteral("ALTER SESSION SET ISOLATION_LEVEL = SERIALIZABLE"));
    const int readCommitted = indexOf(QStringLiteral("ALTER SESSION SET ISOLATION_LEVEL = READ COMMITTED"));
    ASSERT_GE(serializable, 0);
    ASSERT_GT(readCommitted, serializable);
    EXPECT_FALSE(runs[serializable].inTransaction);
    EXPECT_FALSE(runs[readCommitted].inTransaction);
    for (int i = serializable + 1; i < readCommitted; ++i)
        EXPECT_TRUE(runs[i].inTransaction) << runs[i].text.toStdString();
    for (const char* name : {"Q_Relatorio", "Q_Lotes", "Q_RelatorioItem", "Q_Total", "Q_Anomalias", "Q_Legenda",
                             "qLegendaAnomalias", "inserir_clausula_quantidade"}) {
        const QString text = head(name);
        bool inside = false;
        for (int i = serializable + 1; i < readCommitted; ++i)
            inside |= runs[i].text.contains(text, Qt::CaseInsensitive);
        EXPECT_TRUE(inside) << name;
    }
    EXPECT_EQ(recording.transactions, (QStringList{QStringLiteral("begin"), QStringLiteral("commit")}));
}

}  // namespace
