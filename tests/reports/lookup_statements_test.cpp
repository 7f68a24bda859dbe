#include "platform/errors.h"
#include "platform/data/query.h"
#include "report_fixture.h"
#include "reports/ph_registry/report_statements.h"
#include "session/server_routines.h"

#include <gtest/gtest.h>

namespace {

using ph::Engine;

class LookupStatementsTest : public ph::test::ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        exec(QStringLiteral("INSERT INTO DESTINO_ABATE VALUES "
                            "(6, 'GRX', 'Graxaria', NULL, NULL, NULL, NULL, NULL, 'G', 1, 0),"
                            "(7, 'EUA', 'Estados Unidos', 'A', 5.4, 5.8, 5.4, 5.8, 'P', 0, 6)"));
        exec(QStringLiteral("INSERT INTO ENTIDADE VALUES (600, 6001, 'José Carlos Mendonça')"));
        exec(QStringLiteral("INSERT INTO PROPRIEDADE_RURAL VALUES (1, 'Fazenda Santa Helena', 'Colina', 'SP')"));
        exec(QStringLiteral("INSERT INTO ORDEM_COMPRA_GADO VALUES (2, 2)"));
        exec(QStringLiteral("INSERT INTO LOTE_ABATE VALUES "
                            "(70, 7, '2026-12-15 00:00:00', 1, 1, 600, 1),"
                            "(30, 3, '2026-12-15 00:00:00', 1, 2, NULL, NULL),"
                            "(80, 8, '2026-12-15 00:00:00', 1, 1, 600, 1),"
                            "(90, 9, '2026-12-14 00:00:00', 1, 1, 600, 1),"
                            "(91, 1, '2026-12-15 00:00:00', 2, 1, 600, 1)"));
        exec(QStringLiteral("INSERT INTO ALMOXARIFADO VALUES (1, 1, 'Câmaras frias'), (2, 2, 'Câmaras filial')"));
        chamber(1, 101, 1, QStringLiteral("Resfriamento 01"));
        chamber(2, 102, 2, QStringLiteral("Resfriamento 02"), 0);
        chamber(3, 103, 3, QStringLiteral("Estocagem"), 1, "E");
        chamber(4, 104, 4, QStringLiteral("Resfriamento 04"));
        chamber(5, 201, 1, QStringLiteral("Resfriamento Filial"));
        chamber(6, 105, 5, QStringLiteral("Resfriamento 05"));
        exec(QStringLiteral("INSERT INTO ENDERECO_ALMOXARIFADO VALUES "
                            "(1, 1, 1, 'C01'), (2, 1, 2, 'C02'), (3, 1, 3, 'E01'), (4, 1, 4, 'C04'), (5, 2, 5, 'F01'),"
                            "(6, 1, 6, 'C05')"));
        for (int c : {1, 2, 3, 4, 5}) opening(100 + c, c);
        exec(QStringLiteral("INSERT INTO HISTORICO_ABERTURA_CAMARA VALUES "
                            "(106, 6, 10, '2026-12-14 00:00:00', NULL, NULL, NULL, NULL, 0, NULL)"));
    }

    QStringList rows(const QString& sql) {
        ph::Query q(module.DBXConnection);
        q.setSql(sql);
        const ph::ResultSet r = q.open();
        QStringList out;
        for (const auto& row : r.rows) {
            QStringList cells;
            for (const ph::Variant& v : row) cells << v.toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(LookupStatementsTest, TheQualificationLookupOffersActiveAndInactiveDestinationsOfTypePNotYetListed) {
    InsereClausulaIn(3, ph::Variant(QStringLiteral("CHN")));
    EXPECT_EQ(rows(ph::qualificationLookupSql(Engine::Sqlite)),
              QStringList({"0|HIL|Cota Hilton|1", "0|CHL|Chile|1", "0|MI|Mercado Interno|1", "0|LG|Lista Geral|1",
                           "0|EUA|Estados Unidos|0"}));
}

TEST_F(LookupStatementsTest, TheLotLookupOffersTheCompanysLotsOfTheDayNotYetListed) {
    InsereClausulaIn(4, ph::Variant(8));
    EXPECT_EQ(rows(ph::lotLookupSql(Engine::Sqlite, 1, QStringLiteral("15/12/2026"))),
              QStringList({"0|3|( 3 ) - ", "0|7|( 7 )José Carlos Mendonça - Fazenda Santa Helena"}));
    EXPECT_TRUE(rows(ph::lotLookupSql(Engine::Sqlite, 1, QStringLiteral("16/12/2026"))).isEmpty());
}

TEST_F(LookupStatementsTest, TheChamberLookupOffersTheCompanysChillingChambersOpenedThatDay) {
    InsereClausulaIn(1, ph::Variant(104));
    // Chamber 102 is inactive but still offered (the dialog shows it apart).
    EXPECT_EQ(rows(ph::chamberLookupSql(Engine::Sqlite, 1, QStringLiteral("15/12/2026"))),
              QStringList({"0|101|Resfriamento 01|1", "0|102|Resfriamento 02|0"}));
    EXPECT_EQ(rows(ph::chamberLookupSql(Engine::Sqlite, 1, QStringLiteral("14/12/2026"))),
              QStringList({"0|105|Resfriamento 05|1"}));
    EXPECT_EQ(rows(ph::chamberLookupSql(Engine::Sqlite, 2, QStringLiteral("15/12/2026"))),
              QStringList({"0|201|Resfriamento Filial|1"}));
}

TEST_F(LookupStatementsTest, TheCompanyAndTheDateAreSplicedAsANumberAndAQuotedLiteral) {
    const QString oracle = ph::lotLookupSql(Engine::Oracle, 12, QStringLiteral("15/12/2026"));
    EXPECT_TRUE(oracle.endsWith(QStringLiteral(
        "and o.codigo_empresa = 12   and l.data =  '15/12/2026'   and not exists (select 1 from vorta.clausula_in c"
        " where c.chave = 4 and c.numero = l.sequencia)  order by l.sequencia ")))
        << oracle.toStdString();
    EXPECT_TRUE(ph::chamberLookupSql(Engine::Oracle, 3, QStringLiteral("01/02/2026"))
                    .endsWith(QStringLiteral("AND H.DATA_ABATE  =  '01/02/2026') ORDER BY C.CODIGO_CAMARA ASC   ")));

    // A typed date cannot leave its literal nor bring in another marker.
    const QString hostile = QStringLiteral("15/12/2026' OR '1'='1 %2");
    const QString spliced = ph::lotLookupSql(Engine::Oracle, 1, hostile);
    EXPECT_TRUE(spliced.contains(QStringLiteral("l.data =  '15/12/2026'' OR ''1''=''1 %2'   and not exists")))
        << spliced.toStdString();
    EXPECT_THROW(rows(ph::lotLookupSql(Engine::Sqlite, 1, hostile)), ph::DatabaseError);  // not a date
}

}  // namespace
