/*
 * Checks the queries behind the pH report against rows written by hand: openings, readings,
 * totals, lots, legends, anomalies and production lines. A case adds chambers, openings, lots and
 * carcasses through the fixture, opens one data set with a selection, and compares its columns
 * with values worked out from those rows. The data sets belong to the shared data object and keep
 * the rows of their last opening, so a case that changes a table must open the set again to see
 * the change. Lists of chambers, qualifications, lots and legend codes travel separately, as
 * scratch rows under a numeric key, and a list restricts a report query only when its flag in the
 * selection is 1.
 */
#include "platform/errors.h"
#include "report_fixture.h"
#include "session/server_routines.h"

#include <gtest/gtest.h>

namespace {

using ph::ClientDataSet;
using ph::DataType;
using ph::Variant;
using ph::test::Carcass;
using ph::test::HalfCarcass;

// Chamber 1 (code 101) with opening 100 of line 10: lot 7 (Hilton) with a
// conforming carcass and a non-conforming one, lot 3 (China) with a
// conforming carcass that has no day row.
class PhRegistryDataTest : public ph::test::ReportFixture {
protected:
    // These rows are the baseline of the counts below: three carcasses, so six half carcasses and
    // three heads. Two carcasses conform (4 readings) and one does not (2 readings). Another
    // carcass added here would shift expected counts throughout the class.
    void SetUp() override {
        ReportFixture::SetUp();
        // The cases read the readings' columns one after another.
        data->cds_RelatorioItem.setUnidirectional(false);
        // The identifier (1) and the code (101) differ on purpose: the chamber filter matches the
        // code, while openings and opening selections refer to the identifier.
        chamber(1, 101, 1, QStringLiteral("Resfriamento 01"));
        // Opening 100 in chamber 1, without maturation (0) and with employee 500. Its default
        // times lie 24 h 30 min apart, which is where the 24:30 in the expected hours comes from.
        opening(100, 1, 0, 500);
        // The lot's identifier (70) is what carcasses refer to; its number (7) is what the report
        // shows and what the lot filter matches. The last argument is the qualification: 1 for
        // HIL, 2 for CHN.
        lot(70, 7, 1);
        lot(30, 3, 2);
        Carcass ok{.id = 1,
                   .opening = 100,
                   .lot = 70,
                   .sequencia = 12,
                   .numeroDia = QStringLiteral("0012"),
                   .brinco = QStringLiteral("105350000000012"),
                   .a = {5.62, "EX", 1},
                   .b = {5.70, "EX", 1}};
        // This carcass comes from the Hilton lot but its pH sends it to destination 2, so the
        // qualification filter and the PROCEDENCIA column treat it as CHN. That is why HIL matches
        // 2 readings and CHN matches 4.
        Carcass high{.id = 2,
                     .opening = 100,
                     .lot = 70,
                     .sequencia = 13,
                     .resultado = QStringLiteral("DC"),
                     .procedenciaPh = 2,
                     .numeroDia = QStringLiteral("0013"),
                     .brinco = QStringLiteral("105350000000013"),
                     .a = {5.95, "DC", 2},
                     .b = {6.05, "DC", 4}};
        // No numeroDia is given, so there is no day row to join: queries must keep this carcass
        // all the same and show its ear tag as the day number.
        Carcass noDay{.id = 3,
                      .opening = 100,
                      .lot = 30,
                      .sequencia = 4,
                      .brinco = QStringLiteral("105350000000004"),
                      .a = {5.80, "EX", 2},
                      .b = {5.85, "EX", 2}};
        // Lot 3 is inserted last although it is listed first, so the order checks cannot pass by
        // insertion order alone.
        for (const Carcass& c : {ok, high, noDay}) carcass(c);
    }

    // Opens the readings of opening 100 and returns their number. The data set stays open on that
    // situation (0 conforming, 1 non-conforming, 2 both), so a caller can go on to read its
    // columns.
    int readings(int situacao = 2) {
        data->openRelatorioItem(openingSelection(100, 1, situacao));
        return data->cds_RelatorioItem.recordCount();
    }
};

// Dates as the database keeps them, whatever the machine's time zone: the day
// whose midnight Brazil's clocks skipped (04/11/2018) and the night Europe's
// lost an hour (29/03/2026). The date tests run under several time zones.
class DaylightSavingDays : public ph::test::ReportFixture {};

TEST_F(DaylightSavingDays, TheMainDataSetReadsTheDayAndCountsWholeHours) {
    // Set before the rows and the selection are built, so that both refer to this day instead of
    // the fixture's usual one.
    slaughterDay = QDate(2018, 11, 4);
    chamber(1, 101, 1, QStringLiteral("Resfriamento 01"));
    chamber(2, 102, 2, QStringLiteral("Resfriamento 02"));
    opening(100, 1, 0, std::nullopt, QStringLiteral("2018-11-04 00:00:00"), QStringLiteral("2018-11-05 00:00:00"));
    // The second opening lies years away from the slaughter day and is still expected in the
    // result: its own dates do not decide whether it is listed.
    opening(200, 2, 0, std::nullopt, QStringLiteral("2026-03-28 12:00:00"), QStringLiteral("2026-03-29 12:00:00"));
    lot(70, 7, 1);
    carcass({.id = 1, .opening = 100, .lot = 70, .sequencia = 1, .numeroDia = QStringLiteral("0001")});
    carcass({.id = 2, .opening = 200, .lot = 70, .sequencia = 2, .numeroDia = QStringLiteral("0002")});

    data->openRelatorio(selection());
    ClientDataSet& r = data->cds_Relatorio;
    ASSERT_EQ(r.recordCount(), 2);
    // Both openings last one calendar day, midnight to midnight and noon to noon. Arithmetic in a
    // local time that lost an hour in between would give 23:00.
    EXPECT_EQ(column(r, QStringLiteral("TOTAL_HORAS")), QStringList({"24:00", "24:00"}));
    r.first();
    EXPECT_EQ(r.value(QStringLiteral("DATA_ABATE")).toDateTime(), ph::naiveDateTime(QDate(2018, 11, 4)));
    // Dates convert to a count of days with the time as the fraction, so 04/11/2018 at midnight is
    // exactly 43408.0. A skipped midnight moved on to 01:00 would add 1/24 and fail here.
    EXPECT_EQ(r.value(QStringLiteral("DATA_ABATE")).toDouble(), 43408.0);
    EXPECT_EQ(r.value(QStringLiteral("DATA_ABERTURA_CAMARA")).toDouble(), 43408.0);
    EXPECT_EQ(r.value(QStringLiteral("DATA_FECHAMENTO_CAMARA")).toDouble(), 43409.0);
}

TEST_F(PhRegistryDataTest, TheMainDataSetHasOneRowPerOpeningWithItsCaptions) {
    chamber(2, 102, 2, QStringLiteral("Resfriamento 02"));
    // From 08:00 on the 15th to 02:00 on the 17th is 24 + 18 = 42 hours. The 1 marks maturation
    // and the nullopt leaves the employee out.
    opening(200, 2, 1, std::nullopt, QStringLiteral("2026-12-15 08:00:00"), QStringLiteral("2026-12-17 02:00:00"));
    carcass({.id = 4, .opening = 200, .lot = 70, .sequencia = 20, .numeroDia = QStringLiteral("0020")});

    data->openRelatorio(selection());
    ClientDataSet& r = data->cds_Relatorio;
    ASSERT_EQ(r.recordCount(), 2);
    // The caption is numbered 1 and 2 and does not use the chamber codes 101 and 102.
    EXPECT_EQ(column(r, QStringLiteral("DESCRICAO_CAMARA")),
              QStringList({"1 - Resfriamento 01", "2 - Resfriamento 02"}));

    r.first();
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).toDouble(), 100);
    EXPECT_EQ(r.value(QStringLiteral("SIF")).toString(),
              QStringLiteral("Serviço de Inspeção Federal - 2583 - Barretos - SP"));
    EXPECT_EQ(r.value(QStringLiteral("DESCRICAO_LINHA")).toString(), QStringLiteral("Abate Bovinos"));
    EXPECT_EQ(r.value(QStringLiteral("CODIGO_CAMARA")).toInt64(), 101);
    EXPECT_EQ(r.value(QStringLiteral("CODIGO_ENTIDADE")).toInt64(), 5001);
    EXPECT_EQ(r.value(QStringLiteral("NOME_ENTIDADE")).toString(), QStringLiteral("Marcos Antônio da Silva"));
    EXPECT_EQ(r.value(QStringLiteral("USUARIO")).toString(), QStringLiteral("TESTE"));
    EXPECT_EQ(r.value(QStringLiteral("TOTAL_HORAS")).toString(), QStringLiteral("24:30"));  // 24 h 30 min
    EXPECT_EQ(r.value(QStringLiteral("DESC_MATURACA")).toString(), QStringLiteral("SEM MATURAÇÃO"));
    // A selection made without an argument asks for both situations, hence this caption.
    EXPECT_EQ(r.value(QStringLiteral("SITUACAO_FILTRO")).toString(), QStringLiteral("Todas"));
    EXPECT_EQ(r.value(QStringLiteral("OBSERVACAO_CHECAGEM_PH")).toString(),
              QStringLiteral("Leitura no contrafilé após 24 h de resfriamento."));
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("TOTAL_CABECAS_CAMARA")).toDouble(), 3);  // 6 half carcasses
    EXPECT_EQ(r.value(QStringLiteral("DATA_ABATE")).toDateTime(), ph::naiveDateTime(kDay));
    // The value alone would not show this: the field must be declared as a timestamp, so that the
    // opening hour is kept along with the day.
    EXPECT_EQ(r.fieldByName(QStringLiteral("DATA_ABERTURA_CAMARA")).dataType(), DataType::DateTimeStamp);

    // The second opening: maturation, no employee recorded (outer join), one
    // carcass: two half carcasses make one head.
    r.next();
    EXPECT_EQ(r.value(QStringLiteral("DESC_MATURACA")).toString(), QStringLiteral("MATURAÇÃO"));
    EXPECT_TRUE(r.value(QStringLiteral("NOME_ENTIDADE")).isNull());
    EXPECT_EQ(r.value(QStringLiteral("TOTAL_HORAS")).toString(), QStringLiteral("42:00"));
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("TOTAL_CABECAS_CAMARA")).toDouble(), 1);

    // The opening the band handlers copy from the current record.
    const ph::OpeningSelection o = data->currentOpening(selection(0));
    // The identifiers come from the record the cursor stands on, here the second one after next().
    // The situation comes from the selection passed in: 0, although the data set was opened for
    // both situations.
    EXPECT_DOUBLE_EQ(o.idHistoricoAberturaCamara, 200);
    EXPECT_DOUBLE_EQ(o.idCamara, 2);
    EXPECT_EQ(o.situacao, 0);
}

// Hours run on past 24 without turning into days, and both parts take at least two digits, as in
// 09:05.
TEST_F(PhRegistryDataTest, TotalHorasReadsHoursAndMinutes) {
    const struct {
        const char* closed;
        const char* shown;
    } cases[] = {
        {"2026-12-16 07:57:00", "24:57"},
        {"2026-12-17 07:30:00", "48:30"},
        {"2026-12-16 06:59:40", "24:00"},  // 23 h 59 min 40 s: the minute rounds up into the hour
        {"2026-12-15 16:05:00", "09:05"},
    };
    // Starts at 2 because chamber 1 and opening 100 already exist. Chamber, opening and carcass
    // numbers derive from it: the first case makes chamber 2 with code 102, opening 200 and
    // carcass 20.
    int id = 2;
    for (const auto& c : cases) {
        chamber(id, 100 + id, id, QStringLiteral("Resfriamento %1").arg(id));
        opening(100 * id, id, 0, std::nullopt, QStringLiteral("2026-12-15 07:00:00"), QString::fromLatin1(c.closed));
        carcass({.id = 10 * id, .opening = 100 * id, .lot = 70, .sequencia = id});
        ++id;
    }
    data->openRelatorio(selection());
    // The first value, 24:30, is that of the fixture's own opening; the four cases follow in the
    // order of their chambers.
    EXPECT_EQ(column(data->cds_Relatorio, QStringLiteral("TOTAL_HORAS")),
              QStringList({"24:30", "24:57", "48:30", "24:00", "09:05"}));
}

// The two parts fall back separately. The line's inspection number is used only when the line has
// a place too, while its place needs nothing else: a line with 2583 and no place shows the
// company's 1234, and one with a place but no number shows 1234 with its own place.
TEST_F(PhRegistryDataTest, TheInspectionCaptionFallsBackToTheCompany) {
    const struct {
        const char* sif;
        const char* local;
        const char* caption;
    } cases[] = {
        {"2583", "Barretos - SP", "Serviço de Inspeção Federal - 2583 - Barretos - SP"},
        {"2583", nullptr, "Serviço de Inspeção Federal - 1234 - Barretos-SP"},
        {nullptr, "Unidade Colina", "Serviço de Inspeção Federal - 1234 - Unidade Colina"},
        {nullptr, nullptr, "Serviço de Inspeção Federal - 1234 - Barretos-SP"},
    };
    for (const auto& c : cases) {
        // Builds the SQL literal: quoted text, or a bare NULL for a null pointer. A quoted 'NULL'
        // would store the word itself and the fallback would not be tried.
        const auto text = [](const char* v) {
            return v ? QStringLiteral("'%1'").arg(QString::fromUtf8(v)) : QStringLiteral("NULL");
        };
        exec(QStringLiteral("UPDATE LINHA_PRODUCAO SET SIF = %1, LOCAL_PRODUCAO = %2 WHERE ID_LINHA_PRODUCAO = 10")
                 .arg(text(c.sif), text(c.local)));
        data->openRelatorio(selection());
        EXPECT_EQ(data->cds_Relatorio.value(QStringLiteral("SIF")).toString(), QString::fromUtf8(c.caption));
    }
    // A company without inspection number still gets the rest of the caption.
    exec(QStringLiteral("UPDATE EMPRESA SET SIF = NULL, UF = NULL WHERE CODIGO_EMPRESA = 1"));
    data->openRelatorio(selection());
    // Null parts become empty text and the separators stay. Without that, one null in the
    // concatenation could turn the whole caption null.
    EXPECT_EQ(data->cds_Relatorio.value(QStringLiteral("SIF")).toString(),
              QStringLiteral("Serviço de Inspeção Federal -  - Barretos-"));
}

// The filter must act alike in three queries: the readings, the anomaly rows (one per half
// carcass, even with no anomaly recorded) and the head count, which is half the readings. For
// situation 0 that is 4 readings, 4 rows and 2 heads.
TEST_F(PhRegistryDataTest, TheSituationKeepsConformingNonConformingOrAllReadings) {
    const struct {
        int situacao;
        const char* caption;
        int readings;
        double heads;
        int anomalyRows;
    } cases[] = {{0, "Conforme", 4, 2, 4}, {1, "Não Conforme", 2, 1, 2}, {2, "Todas", 6, 3, 6}};
    for (const auto& c : cases) {
        data->openRelatorio(selection(c.situacao));
        ASSERT_EQ(data->cds_Relatorio.recordCount(), 1) << c.situacao;
        EXPECT_EQ(data->cds_Relatorio.value(QStringLiteral("SITUACAO_FILTRO")).toString(),
                  QString::fromUtf8(c.caption));
        EXPECT_DOUBLE_EQ(data->cds_Relatorio.value(QStringLiteral("TOTAL_CABECAS_CAMARA")).toDouble(), c.heads);
        EXPECT_EQ(readings(c.situacao), c.readings) << c.situacao;
        data->openAnomalias(selection(c.situacao));
        EXPECT_EQ(data->Q_Anomalias.recordCount(), c.anomalyRows) << c.situacao;
    }
    // Only the non-conforming carcass has readings for situation 1.
    readings(1);
    // The readings are opened again for situation 1 because the loop ended on 2, which would list
    // six half carcasses.
    EXPECT_EQ(column(data->cds_RelatorioItem, QStringLiteral("SEQUENCIA_ABATE")), QStringList({"13-A", "13-B"}));
}

TEST_F(PhRegistryDataTest, EachFilterFlagRestrictsToItsScratchRowsAndAnUnmatchedListEmptiesTheReport) {
    // Each case writes one scratch row under its key (2 chamber code, 3 qualification, 4 lot
    // number) and raises one flag, held as a pointer to member so that one loop serves the three
    // filters. The last two columns are the openings and the readings expected.
    const struct {
        const char* what;
        qint32 key;
        Variant value;
        qint16 ph::ReportSelection::*flag;
        int relatorio;
        int readings;
    } cases[] = {
        {"câmara listada", 2, Variant(101), &ph::ReportSelection::filtrarCamara, 1, 6},
        {"câmara não listada", 2, Variant(999), &ph::ReportSelection::filtrarCamara, 0, 6},
        {"habilitação HIL", 3, Variant(QStringLiteral("HIL")), &ph::ReportSelection::filtrarProcedencia, 1, 2},
        {"habilitação CHN", 3, Variant(QStringLiteral("CHN")), &ph::ReportSelection::filtrarProcedencia, 1, 4},
        {"habilitação com branco", 3, Variant(QStringLiteral(" HIL")), &ph::ReportSelection::filtrarProcedencia, 0, 0},
        {"lote listado", 4, Variant(3), &ph::ReportSelection::filtrarLote, 1, 2},
        {"lote não listado", 4, Variant(99), &ph::ReportSelection::filtrarLote, 0, 0},
    };
    for (const auto& c : cases) {
        // Empties the three lists first, or a row left by the previous case would still match and
        // hide a filter that fails.
        for (qint32 key : {2, 3, 4}) LimpaClausulaIn(key);
        scratch(c.key, c.value);
        ph::ReportSelection s = selection();
        // Sets the flag this case names and leaves the other two as selection() made them.
        s.*c.flag = 1;
        data->openRelatorio(s);
        EXPECT_EQ(data->cds_Relatorio.recordCount(), c.relatorio) << c.what;
        data->openAnomalias(s);
        // Anomalies obey the chamber filter as well, so an empty report means no anomaly rows. The
        // unlisted chamber needs this condition: its readings column says 6, since the readings
        // query does not look at the chamber list.
        EXPECT_EQ(data->Q_Anomalias.recordCount(), c.relatorio ? c.readings : 0) << c.what;

        // An opening is already tied to one chamber, so only the qualification and lot flags are
        // carried over to it.
        ph::OpeningSelection o = openingSelection(100, 1);
        o.filtrarProcedencia = s.filtrarProcedencia;
        o.filtrarLote = s.filtrarLote;
        data->openRelatorioItem(o);
        EXPECT_EQ(data->cds_RelatorioItem.recordCount(), c.readings) << c.what;

        // With the flag at 0 the same scratch rows restrict nothing.
        data->openRelatorio(selection());
        EXPECT_EQ(data->cds_Relatorio.recordCount(), 1) << c.what;
    }
}

TEST_F(PhRegistryDataTest, InactiveOrNonChillingChambersAreNeverListed) {
    // Chamber 3 is switched off by the 0; chamber 4 is active but of type S. Both get an opening
    // and a carcass, so that only the chamber's own state can keep them out.
    chamber(3, 103, 3, QStringLiteral("Resfriamento 03 (desativada)"), 0);
    chamber(4, 104, 4, QStringLiteral("Sequestro"), 1, "S");
    opening(300, 3);
    opening(400, 4);
    carcass({.id = 5, .opening = 300, .lot = 70, .sequencia = 30, .numeroDia = QStringLiteral("0030")});
    carcass({.id = 6, .opening = 400, .lot = 70, .sequencia = 31, .numeroDia = QStringLiteral("0031")});

    data->openRelatorio(selection());
    EXPECT_EQ(column(data->cds_Relatorio, QStringLiteral("CODIGO_CAMARA")), QStringList({"101"}));
    data->openAnomalias(selection());
    EXPECT_EQ(data->Q_Anomalias.recordCount(), 6);

    // Naming the two chambers in the filter must not bring them back: the list narrows the allowed
    // chambers and does not replace the rule.
    for (int code : {103, 104}) scratch(2, Variant(code));
    ph::ReportSelection onlyThose = selection();
    onlyThose.filtrarCamara = 1;
    data->openRelatorio(onlyThose);
    EXPECT_EQ(data->cds_Relatorio.recordCount(), 0);
    data->openAnomalias(onlyThose);
    EXPECT_EQ(data->Q_Anomalias.recordCount(), 0);
}

TEST_F(PhRegistryDataTest, ReadingsComeByLotSequenceAndBandWithTheirComputedColumns) {
    // Carcass 1 conforms to destinations 1 and 2 in half A but only to 2 in half B. The unequal
    // halves are what tell reading per band from reading per carcass further down.
    conformsTo(1, "A", 1);
    conformsTo(1, "A", 2);
    conformsTo(1, "B", 2);
    anomaly(2, "A", QStringLiteral("01"));
    anomaly(2, "B", QStringLiteral("07"));
    anomaly(2, "B", QStringLiteral("12"));
    anomaly(2, "B", QStringLiteral("99"), "TOA");  // another control point

    data->openRelatorioItem(openingSelection(100, 1));
    ClientDataSet& i = data->cds_RelatorioItem;
    ASSERT_EQ(i.fieldCount(), 16);
    // The column is named after its own SQL expression, in capitals and without blanks. Code that
    // looks the field up by name needs this exact text, so changing the query's expression changes
    // the name too.
    const QString window =
        QStringLiteral("MAX(T.LOTE)OVER(PARTITIONBYT.LOTE,T.SEQUENCIAL,T.BANDAORDERBYT.LOTE,T.SEQUENCIAL,T.BANDA)");
    EXPECT_EQ(i.field(14).name(), window);
    EXPECT_EQ(i.field(15).name(), QStringLiteral("TOTAL_CABECAS"));

    // Lot 3 precedes lot 7; within a lot the sequence decides, then the band.
    EXPECT_EQ(column(i, QStringLiteral("SEQUENCIA_ABATE")),
              QStringList({"4-A", "4-B", "12-A", "12-B", "13-A", "13-B"}));
    EXPECT_EQ(column(i, QStringLiteral("LOTE")), QStringList({"3", "3", "7", "7", "7", "7"}));
    EXPECT_EQ(column(i, window), column(i, QStringLiteral("LOTE")));
    // The ear tag stands in for the missing day row.
    EXPECT_EQ(column(i, QStringLiteral("NUMERO_DIA")),
              QStringList({"105350000000004", "105350000000004", "0012", "0012", "0013", "0013"}));
    // The company reads destinations and anomalies per band.
    EXPECT_EQ(column(i, QStringLiteral("STATUS")), QStringList({"", "", "HIL, CHN", "CHN", "", ""}));
    // Codes are joined by a comma in ascending order. Code 99 is absent because it was recorded at
    // another control point.
    EXPECT_EQ(column(i, QStringLiteral("ANOMALIAS")), QStringList({"", "", "", "", "01", "07,12"}));
    // Carcass 2, the last pair, shows CHN although its lot is HIL: the destination set by the pH
    // counts here.
    EXPECT_EQ(column(i, QStringLiteral("PROCEDENCIA")), QStringList({"CHN", "CHN", "HIL", "HIL", "CHN", "CHN"}));
    EXPECT_EQ(column(i, QStringLiteral("TOTAL_CABECAS")), QStringList({"4", "4", "1", "1", "4", "4"}));

    i.first();
    EXPECT_EQ(i.fieldByName(QStringLiteral("VALOR_PH")).dataType(), DataType::Double);
    // Both the field and the value must be floating point, since the pH is used as a number and
    // not as text.
    EXPECT_EQ(i.value(QStringLiteral("VALOR_PH")).type(), ph::varDouble);
    EXPECT_DOUBLE_EQ(i.value(QStringLiteral("VALOR_PH")).toDouble(), 5.80);
    EXPECT_EQ(i.fieldByName(QStringLiteral("LOTE")).dataType(), DataType::Int32);
    EXPECT_EQ(i.value(QStringLiteral("BANDA")).toString(), QStringLiteral("A"));
    EXPECT_EQ(i.value(QStringLiteral("CLASSIFICACAO_RASTREABILIDADE")).toString(), QStringLiteral("B"));

    // Without per-band reading the whole carcass counts: both halves.
    exec(QStringLiteral("UPDATE PARAMETROS SET UTILIZA_DESCLASSIFICACAO_BANDA = 0 WHERE CODIGO_EMPRESA = 1"));
    data->openRelatorioItem(openingSelection(100, 1));
    // A destination now has to hold for both halves: HIL was given to half A alone and drops out,
    // CHN was given to both and stays.
    EXPECT_EQ(column(i, QStringLiteral("STATUS")), QStringList({"", "", "CHN", "CHN", "", ""}));
    // Anomalies work the other way round and are united: 01 from half A with 07 and 12 from half B
    // gives 01,07,12 on both rows.
    EXPECT_EQ(column(i, QStringLiteral("ANOMALIAS")), QStringList({"", "", "", "", "01,07,12", "01,07,12"}));
}

TEST_F(PhRegistryDataTest, ConformityAndAnomalyTextsAreCut) {
    // 19 characters of text and 110 more make 129, well past the 100 the status may hold.
    const QString longReason = QStringLiteral("Condenação total - ") + QString(110, QLatin1Char('x'));
    exec(QStringLiteral("UPDATE TIPIFICACAO_GADO SET MOTIVO_DESCLASSIFICACAO = '%1' WHERE ID_TIPIFICACAO_GADO = 2")
             .arg(longReason));
    exec(QStringLiteral("UPDATE REGISTRO_ABATE SET ID_TIPIFICACAO = 2 WHERE ID_REGISTRO_ABATE = 2"));
    conformsTo(2, "A", 4);  // rendering wins over the destinations
    QStringList codes;
    // Fifteen two-digit codes with fourteen commas make 44 characters, four more than the anomaly
    // text may hold.
    for (int n = 30; n < 45; ++n) {
        exec(QStringLiteral("INSERT INTO MOTIVO_DESCLASSIFICACAO VALUES ('%1', 'Motivo %1')").arg(n));
        anomaly(1, "A", QString::number(n));
        codes << QString::number(n);
    }

    data->openRelatorioItem(openingSelection(100, 1));
    ClientDataSet& i = data->cds_RelatorioItem;
    const QStringList status = column(i, QStringLiteral("STATUS"));
    // Rows 4 and 5 are the two halves of carcass 2, the last in lot and sequence order. The reason
    // applies to both, though a destination was recorded for half A only.
    EXPECT_EQ(status[4], longReason.left(100));
    EXPECT_EQ(status[5], longReason.left(100));
    // The cut counts characters, not codes: 30 to 42 with their commas take 39, so the text ends
    // in the first digit of 43.
    EXPECT_EQ(column(i, QStringLiteral("ANOMALIAS"))[2], codes.join(QLatin1Char(',')).left(40));

    data->openTotal(openingSelection(100, 1));
    // The totals group by the status text, so they must cut it at the same length to agree with
    // the readings.
    EXPECT_TRUE(column(data->CDS_Total, QStringLiteral("STATUS")).contains(longReason.left(100)));
}

TEST_F(PhRegistryDataTest, TotalsCountHalfCarcassesByResultAndConformityText) {
    conformsTo(1, "A", 1);
    conformsTo(1, "B", 1);
    data->openTotal(openingSelection(100, 1));
    ClientDataSet& t = data->CDS_Total;
    // A row is one pair of result and conformity text with its count. The grand total of the
    // opening is repeated on each row.
    ASSERT_EQ(t.fieldCount(), 4);
    QStringList rows;
    for (t.first(); !t.eof(); t.next())
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(t.value(QStringLiteral("SITUACAO")).toString(), t.value(QStringLiteral("STATUS")).toString(),
                         t.value(QStringLiteral("QUANTIDADE")).toString(),
                         t.value(QStringLiteral("QTDE_TOTAL")).toString());
    // The order of the rows is not part of what is checked, so they are sorted before comparing.
    rows.sort();
    // Carcass 1 conforms to HIL in both halves (2), carcass 3 is approved without a destination
    // (2), carcass 2 is rejected (2): 6 in total.
    EXPECT_EQ(rows, QStringList({"Número de Carcaças Aprovadas:|HIL|2|6", "Número de Carcaças Aprovadas:||2|6",
                                 "Número de Carcaças Reprovadas:||2|6"}));

    // The qualification filter of the totals reads the final destination.
    exec(QStringLiteral("UPDATE REGISTRO_ABATE SET PROCEDENCIA_FINAL = 4 WHERE ID_REGISTRO_ABATE = 1"));
    // MI is the code of destination 4, which the update has just made the final destination of
    // carcass 1. Its two halves are therefore all the totals may count.
    scratch(3, Variant(QStringLiteral("MI")));
    ph::OpeningSelection o = openingSelection(100, 1);
    o.filtrarProcedencia = 1;
    data->openTotal(o);
    EXPECT_EQ(column(t, QStringLiteral("QUANTIDADE")), QStringList({"2"}));
    EXPECT_EQ(column(t, QStringLiteral("STATUS")), QStringList({"HIL"}));
    data->openRelatorioItem(o);
    EXPECT_EQ(data->cds_RelatorioItem.recordCount(), 0);  // the readings use the pH destination
}

// Two carcasses without a day row, alike in pH, result and conformity, told
// apart only by a lot past 99 or a sequence past 9999 (wider than a 2- or
// 4-digit mask): each of their four half carcasses counts.
TEST_F(PhRegistryDataTest, TotalsCountEveryHalfCarcassWhateverTheWidthOfItsLotAndSequence) {
    chamber(2, 102, 2, QStringLiteral("Resfriamento 02"));
    const struct {
        const char* what;
        int lots[2];
        int sequences[2];
    } cases[] = {
        {"lots past 99", {123, 456}, {40, 40}},
        {"sequences past 9999", {8, 8}, {12345, 23456}},
        {"both", {123, 456}, {12345, 23456}},
    };
    // One counter numbers the openings, lots and carcasses, above the identifiers of the fixture.
    // The first case uses opening 201, lots 202 and 204 and carcasses 203 and 205.
    int id = 200;
    for (const auto& c : cases) {
        const int openingId = ++id;
        opening(openingId, 2);
        for (int n = 0; n < 2; ++n) {
            const int lotId = ++id;
            // The lots stay separate records even when their numbers are equal, as in the second
            // case, where both are lot 8.
            lot(lotId, c.lots[n], 1);
            carcass({.id = ++id,
                     .opening = openingId,
                     .lot = lotId,
                     .sequencia = c.sequences[n],
                     .a = {5.6, "EX", 1},
                     .b = {5.6, "EX", 1}});
        }
        data->openTotal(openingSelection(openingId, 2));
        // The counts are added up because they may be spread over several rows. Two carcasses
        // merged into one would give 2 in place of 4.
        double counted = 0;
        for (const QString& q : column(data->CDS_Total, QStringLiteral("QUANTIDADE"))) counted += q.toDouble();
        EXPECT_EQ(counted, 4) << c.what;
        // Reading with value(0) gives an empty text when there is no row, so the check fails with
        // its message instead of stopping the program.
        EXPECT_EQ(column(data->CDS_Total, QStringLiteral("QTDE_TOTAL")).value(0), QStringLiteral("4")) << c.what;
        data->openRelatorioItem(openingSelection(openingId, 2));
        EXPECT_EQ(data->cds_RelatorioItem.recordCount(), 4) << c.what;
    }
}

TEST_F(PhRegistryDataTest, ARecordWithoutDayRowStillCountsAndListsItsLot) {
    // Situation 0 keeps carcasses 1 and 3, two halves each. A query that insisted on a day row
    // would count 2.
    data->openTotal(openingSelection(100, 1, 0));
    double total = 0;
    for (const QString& q : column(data->CDS_Total, QStringLiteral("QUANTIDADE"))) total += q.toDouble();
    EXPECT_EQ(total, 4);  // carcass 3 has no day row

    data->openLotes(openingSelection(100, 1));
    // A lot appears once however many carcasses it has, in ascending order. Under situation 1
    // below, only carcass 2 remains and with it lot 7.
    EXPECT_EQ(column(data->cds_lotes, QStringLiteral("LOTE")), QStringList({"3", "7"}));
    data->openLotes(openingSelection(100, 1, 1));
    EXPECT_EQ(column(data->cds_lotes, QStringLiteral("LOTE")), QStringList({"7"}));
}

// A destination gets a legend row when it is listed under key 5 and some half carcass of the
// opening was sent to it. The limits shown are those for the opening's maturation.
TEST_F(PhRegistryDataTest, ThePhLegendShowsTheRangesOfTheOpeningsMaturation) {
    chamber(2, 102, 2, QStringLiteral("Maturação 01"));
    opening(200, 2, 1);
    // The last number of each half is its destination. Opening 200 receives 1, 3, 4 and 5 but not
    // 2, which is why CHN is absent from its legend although it is listed.
    carcass({.id = 4, .opening = 200, .lot = 70, .sequencia = 20, .a = {5.7, "EX", 1}, .b = {5.9, "EX", 3}});
    carcass({.id = 5, .opening = 200, .lot = 70, .sequencia = 21, .a = {5.7, "EX", 4}, .b = {5.9, "EX", 5}});
    carcass({.id = 6, .opening = 100, .lot = 70, .sequencia = 22, .a = {5.7, "EX", 3}, .b = {5.9, "EX", 5}});
    // HIL is inserted three times and must still give one row. LG is listed too and gives none in
    // either opening.
    for (const char* code : {"HIL", "CHN", "CHL", "MI", "LG", "HIL", "HIL"})
        data->insertLegendRow(5, QString::fromLatin1(code), 1.0);

    const auto legend = [&](int opening, int chamber) {
        // openLegenda takes the chamber first and the opening second, the reverse of this helper's
        // own order. Swapped numbers would still compile.
        data->openLegenda(chamber, opening);
        QStringList rows;
        ClientDataSet& l = data->CDS_Legenda;
        for (l.first(); !l.eof(); l.next())
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(l.value(QStringLiteral("DESCRICAO")).toString(), l.value(QStringLiteral("PH")).toString(),
                             l.value(QStringLiteral("DESCRICAO_PH")).toString(),
                             l.value(QStringLiteral("MATURACAO")).toString());
        return rows;
    };
    // The range text adapts to the limits present: both, only an upper one, only a lower one, or
    // none, which leaves it empty.
    EXPECT_EQ(legend(100, 1),
              QStringList({"HIL - Cota Hilton|>= 5,40 E <= 5,80|pH Aceito|0", "CHN - China|<= 6,00|pH Aceito|0",
                           "CHL - Chile|>= 5,50|pH Aceito|0", "MI - Mercado Interno||pH Aceito|0"}));
    // Maturation changes the limits and the caption: HIL goes up to 5,90 here against 5,80 above,
    // and CHL starts at 5,60 instead of 5,50.
    EXPECT_EQ(legend(200, 2), QStringList({"HIL - Cota Hilton|>= 5,40 E <= 5,90|pH Aceito Maturacao|1",
                                           "CHL - Chile|>= 5,60|pH Aceito Maturacao|1",
                                           "MI - Mercado Interno||pH Aceito Maturacao|1"}));
    // The set still holds the rows of opening 200 from the call just made, so its last record is
    // MI and its first is HIL.
    ClientDataSet& l = data->CDS_Legenda;
    l.last();
    EXPECT_TRUE(l.value(QStringLiteral("PH")).isNull());  // no limits at all
    EXPECT_EQ(l.fieldByName(QStringLiteral("MINIMO_PH")).dataType(), DataType::Double);
    l.first();
    EXPECT_DOUBLE_EQ(l.value(QStringLiteral("LIMITE_PH_MATURADO")).toDouble(), 5.9);
    EXPECT_DOUBLE_EQ(l.value(QStringLiteral("ID_CAMARA")).toDouble(), 2);

    // Only the destinations listed under key 5 take part.
    LimpaClausulaIn(5);
    data->insertLegendRow(5, QStringLiteral("CHL"), 1.0);
    // The other destinations are still recorded on the carcasses of opening 100, but without a row
    // under key 5 they give no legend.
    EXPECT_EQ(legend(100, 1), QStringList({"CHL - Chile|>= 5,50|pH Aceito|0"}));
}

TEST_F(PhRegistryDataTest, TheReasonLegendCountsEachCodeUnderKeySix) {
    // Code 07 comes three times and must be counted as 3. The empty code and ZZ must bring no row
    // of their own.
    for (const char* code : {"07", "12", "07", "", "ZZ", "07"})
        data->insertLegendRow(6, QString::fromLatin1(code), 1.0);
    // A count that ignored the key would show 4 for code 07.
    data->insertLegendRow(5, QStringLiteral("07"), 1.0);  // another key

    data->openLegendaAnomalias();
    ClientDataSet& a = data->cdsLegendaAnomalias;
    EXPECT_EQ(column(a, QStringLiteral("CODIGO")), QStringList({"07", "12"}));
    EXPECT_EQ(column(a, QStringLiteral("DESCRICAO")), QStringList({"Contusão grau 2", "Hematoma"}));
    EXPECT_EQ(column(a, QStringLiteral("QTDE")), QStringList({"3", "1"}));
    a.first();
    EXPECT_EQ(a.value(QStringLiteral("QTDE")).type(), ph::varDouble);
}

TEST_F(PhRegistryDataTest, AnomaliesCoverEveryChamberOfTheSelection) {
    chamber(2, 102, 2, QStringLiteral("Resfriamento 02"));
    opening(200, 2);
    // Lot 30 makes this carcass CHN. With the six halves of the fixture it brings the rows to
    // eight, now over two chambers.
    carcass({.id = 4, .opening = 200, .lot = 30, .sequencia = 20});
    anomaly(4, "B", QStringLiteral("07"));
    anomaly(4, "B", QStringLiteral("12"));

    data->openAnomalias(selection());
    ClientDataSet& q = data->Q_Anomalias;
    EXPECT_EQ(q.fieldCount(), 2);
    EXPECT_EQ(q.recordCount(), 8);
    QStringList rows;
    for (q.first(); !q.eof(); q.next())
        rows << q.value(QStringLiteral("SIGLA")).toString() + QLatin1Char('|') +
                    q.value(QStringLiteral("ANOMALIAS")).toString();
    rows.sort();
    // Several anomalies of one half carcass share a row, joined by a comma, and halves without any
    // keep a row with empty text. The qualification follows the pH destination, so carcass 2
    // counts among the six CHN rows.
    EXPECT_EQ(rows, QStringList({"CHN|", "CHN|", "CHN|", "CHN|", "CHN|", "CHN|07,12", "HIL|", "HIL|"}));
}

TEST_F(PhRegistryDataTest, ProductionLinesPutTheSessionsCompanyFirst) {
    // The user has no access to company 3, so its line must not appear at all, whatever its order.
    exec(QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, NOME) VALUES (3, 'Sem permissão')"));
    exec(QStringLiteral("INSERT INTO LINHA_PRODUCAO VALUES (30, 3, 'Abate Oculto', 1, 'M', NULL, NULL)"));
    exec(QStringLiteral("INSERT INTO LINHA_PRODUCAO VALUES (21, 2, 'Abate Aaa', 1, 'M', NULL, NULL)"));

    data->openLinhaProducao();
    ClientDataSet& l = data->cds_LinhaProducao;
    // The session's company leads, and within each group the description decides. Sorted by
    // description alone, Abate Aaa would come first.
    EXPECT_EQ(column(l, QStringLiteral("DESCRICAO")),
              QStringList({"Abate Bovinos", "Abate Bovinos - Linha 2", "Abate Aaa", "Abate Filial"}));
    EXPECT_EQ(column(l, QStringLiteral("CAMPO_ORDEM")), QStringList({"1", "1", "2", "2"}));
    l.first();
    EXPECT_EQ(l.field(0).name(), QStringLiteral("ID_LINHA_PRODUCAO"));
    // Written in lower case on purpose: field names are matched without regard to case.
    EXPECT_DOUBLE_EQ(l.value(QStringLiteral("id_linha_producao")).toDouble(), 10);

    // The order depends on the session's company at the moment of opening, so the set is opened
    // again after the change.
    module.SetEmpresa(2);
    data->openLinhaProducao();
    EXPECT_EQ(column(l, QStringLiteral("DESCRICAO")).first(), QStringLiteral("Abate Aaa"));
}

TEST_F(PhRegistryDataTest, TheEmissionDateIsPrintedOnlyWhenTheCompanyAsksForIt) {
    // Company 3 gets no parameter row and company 4 an explicit zero. With the null of company 2,
    // three different ways of not asking for the date are covered.
    exec(QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, NOME) VALUES (3, 'Sem parâmetros'), (4, 'Zero')"));
    exec(QStringLiteral("INSERT INTO PARAMETROS (CODIGO_EMPRESA, DATA_EMISSAO_RELATORIO) VALUES (4, 0)"));
    EXPECT_TRUE(data->printsEmissionDate(1));
    EXPECT_FALSE(data->printsEmissionDate(2));  // null
    EXPECT_FALSE(data->printsEmissionDate(3));  // no parameter row
    EXPECT_FALSE(data->printsEmissionDate(4));
}

TEST_F(PhRegistryDataTest, AnEmptySelectionGivesEmptyDataSetsWithoutError) {
    ph::ReportSelection other = selection();
    // The next day has no slaughter in these tables, so the selection is valid but matches
    // nothing.
    other.dataAbate = kDay.addDays(1);
    data->openRelatorio(other);
    // The set must be open and empty, not closed: code that walks it or asks for its fields works
    // without a special case.
    EXPECT_TRUE(data->cds_Relatorio.active());
    EXPECT_TRUE(data->cds_Relatorio.isEmpty());
    data->openRelatorioItem(openingSelection(0, 0));
    EXPECT_TRUE(data->cds_RelatorioItem.isEmpty());
    // The columns are present even with no rows, so looking a field up by name does not depend on
    // there being data.
    EXPECT_EQ(data->cds_RelatorioItem.fieldCount(), 16);
}

}  // namespace
