/*
 * Checks the tables that pair data set columns with API field names and JSON types. The tables are
 * global pointers, so the fixture builds them before each test and releases them afterwards.
 * Entries are looked up by position, so moving one in a table breaks these checks even if its
 * content is unchanged.
 */
#include "json_mapping/de_dados_para_json.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct MappingTables : ::testing::Test {
    void SetUp() override { BuildMappingTables(); }
    void TearDown() override { ReleaseMappingTables(); }
};

TEST_F(MappingTables, HaveTheirSizes) {
    const struct {
        const TMapaDeDadosParaJSON* table;
        int entries;
    } cases[] = {
        {MapaEscalaAbate, 36}, {MapaNotaFiscalProdutor, 3}, {MapaClassificacaoCarcaca, 23}, {MapaPesagemLote, 5},
        {MapaPesagem, 4},      {MapaCarcacaLote, 4},        {MapaFornecedorLote, 8},        {MapaLadoCarcaca, 4}};
    // The sizes add up to 87. Comparing that with liveCount, which counts entries over all tables,
    // shows that building creates no entry outside them.
    int total = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(c.table);
        EXPECT_EQ(c.table->Count(), c.entries);
        total += c.entries;
    }
    EXPECT_EQ(TDeDadosParaJSON::liveCount(), total);
}

TEST_F(MappingTables, KeepEveryBlankColumnInItsPlace) {
    QStringList blanks;
    for (int i = 0; i < MapaEscalaAbate->Count(); ++i) {
        const TDeDadosParaJSON& e = MapaEscalaAbate->Entry(i);
        EXPECT_EQ(MapaEscalaAbate->Key(i), e.NomeColunaDataSet());
        // A column name of one blank marks a field without a data set column. Positions are
        // reported from 1, so "35:dt_alteracao_escala" is Entry(34), whose type is checked below.
        if (MapaEscalaAbate->Key(i) == QLatin1String(" "))
            blanks << QStringLiteral("%1:%2").arg(i + 1).arg(e.NomeColunaAPI());
    }
    EXPECT_EQ(blanks, QStringList({"7:faz_num_lar_lau", "8:faz_num_licenca_ambiental", "9:faz_num_licenca_operacao",
                                   "11:faz_num_sisbov", "35:dt_alteracao_escala"}));
    EXPECT_EQ(MapaEscalaAbate->Entry(34).TipoDoCampoJSON(), tpDate);
}

TEST_F(MappingTables, MapTheSameColumnDifferentlyPerTable) {
    EXPECT_EQ(MapaEscalaAbate->Entry(1).NomeColunaAPI(), QStringLiteral("dt_abate"));
    EXPECT_EQ(MapaPesagem->Entry(0).NomeColunaAPI(), QStringLiteral("in_dt_abate"));
    EXPECT_EQ(MapaEscalaAbate->Entry(16).NomeColunaAPI(), QStringLiteral("nr_escala_abate"));
    EXPECT_EQ(MapaEscalaAbate->Entry(16).TipoDoCampoJSON(), tpString);
    EXPECT_EQ(MapaPesagemLote->Entry(1).NomeColunaAPI(), QStringLiteral("in_nr_sequencial"));
    EXPECT_EQ(MapaPesagemLote->Entry(1).TipoDoCampoJSON(), tpInteger);
    EXPECT_EQ(MapaClassificacaoCarcaca->Entry(20).NomeColunaDataSet(), QStringLiteral("peso"));
    EXPECT_EQ(MapaClassificacaoCarcaca->Entry(20).TipoDoCampoJSON(), tpNumeric);
}

// Does not use the fixture, because the release itself is under test and its result has to be seen
// before the test ends.
TEST(MappingTablesRelease, FreesEveryEntryAndClearsTheReferences) {
    BuildMappingTables();
    ReleaseMappingTables();
    EXPECT_EQ(TDeDadosParaJSON::liveCount(), 0);
    EXPECT_FALSE(MapaEscalaAbate);
    EXPECT_FALSE(MapaLadoCarcaca);
}

}  // namespace
