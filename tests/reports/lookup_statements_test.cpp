/*
 * Runs the lookup statements for qualifications, lots and chambers on the fixture's SQLite data,
 * and compares the Oracle wording of two of them as text without running it. InsereClausulaIn
 * marks an entry as already listed under a key, and the lookup opened next must leave that entry
 * out. The helper rows turns each result into plain strings, so a whole lookup is compared as one
 * list.
 */
#include "platform/core/format_settings.h"
#include "platform/data/query.h"
#include "platform/errors.h"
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
        lookupRows();
    }

    // Joins the cells of a row with bars and keeps the rows in the order the statement returns
    // them, so a comparison covers columns, values and sorting together. A database error passes
    // through to the caller, which the check on a malformed date relies on.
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
    // Key 3 holds text codes, and CHN must be missing from the result. The last cell tells active
    // from inactive: EUA ends in 0 and is offered all the same.
    InsereClausulaIn(3, ph::Variant(QStringLiteral("CHN")));
    EXPECT_EQ(rows(ph::qualificationLookupSql(Engine::Sqlite)),
              QStringList({"0|HIL|Cota Hilton|1", "0|CHL|Chile|1", "0|MI|Mercado Interno|1", "0|LG|Lista Geral|1",
                           "0|EUA|Estados Unidos|0"}));
}

TEST_F(LookupStatementsTest, TheLotLookupOffersTheCompanysLotsOfTheDayNotYetListed) {
    // Key 4 holds lot numbers, so lot 8 must not appear. Lot 3 has nothing to print around its
    // dash and still keeps its row.
    InsereClausulaIn(4, ph::Variant(8));
    EXPECT_EQ(rows(ph::lotLookupSql(Engine::Sqlite, 1, QStringLiteral("15/12/2026"))),
              QStringList({"0|3|( 3 ) - ", "0|7|( 7 )José Carlos Mendonça - Fazenda Santa Helena"}));
    EXPECT_TRUE(rows(ph::lotLookupSql(Engine::Sqlite, 1, QStringLiteral("16/12/2026"))).isEmpty());
}

TEST_F(LookupStatementsTest, TheChamberLookupOffersTheCompanysChillingChambersOpenedThatDay) {
    // Key 1 holds chambers, and 104 must stay out. The calls below then change one argument at a
    // time: another day gives only 105, another company only 201.
    InsereClausulaIn(1, ph::Variant(104));
    // Chamber 102 is inactive but still offered (the dialog shows it apart).
    EXPECT_EQ(rows(ph::chamberLookupSql(Engine::Sqlite, 1, QStringLiteral("15/12/2026"))),
              QStringList({"0|101|Resfriamento 01|1", "0|102|Resfriamento 02|0"}));
    EXPECT_EQ(rows(ph::chamberLookupSql(Engine::Sqlite, 1, QStringLiteral("14/12/2026"))),
              QStringList({"0|105|Resfriamento 05|1"}));
    EXPECT_EQ(rows(ph::chamberLookupSql(Engine::Sqlite, 2, QStringLiteral("15/12/2026"))),
              QStringList({"0|201|Resfriamento Filial|1"}));
}

// The report window writes the slaughter date into the lookups with the
// process format settings, as the library sets them at load; these also run
// under the machine's own locale.
using LookupsWithDates = LookupStatementsTest;

TEST_F(LookupsWithDates, TheDayWrittenWithTheProcessSettingsFindsItsLotsAndChambers) {
    // This is a copy, so the pattern set next does not reach the process settings. The separator
    // stays the machine's own: where that is a point, the day is written 15.12.2026 and must still
    // find the same rows as the literal with slashes.
    ph::FormatSettings settings = ph::FormatSettings::process();
    settings.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    const QString day = settings.dateToStr(kDay);
    const QString literal = QStringLiteral("15/12/2026");  // as the host's session reads dates
    const QStringList lots = rows(ph::lotLookupSql(Engine::Sqlite, 1, literal));
    const QStringList chambers = rows(ph::chamberLookupSql(Engine::Sqlite, 1, literal));
    // Two empty lists would compare equal below and prove nothing, so the literal has to find rows
    // first.
    ASSERT_FALSE(lots.isEmpty());
    ASSERT_FALSE(chambers.isEmpty());
    EXPECT_EQ(rows(ph::lotLookupSql(Engine::Sqlite, 1, day)), lots) << day.toStdString();
    EXPECT_EQ(rows(ph::chamberLookupSql(Engine::Sqlite, 1, day)), chambers) << day.toStdString();
}

TEST_F(LookupStatementsTest, TheCompanyAndTheDateAreSplicedAsANumberAndAQuotedLiteral) {
    const QString oracle = ph::lotLookupSql(Engine::Oracle, 12, QStringLiteral("15/12/2026"));
    // The tail is compared blank for blank, so a change of spacing in the statement fails here as
    // well. The company stands bare as 12, while the day is in quotes.
    EXPECT_TRUE(oracle.endsWith(QStringLiteral(
        "and o.codigo_empresa = 12   and l.data =  '15/12/2026'   and not exists (select 1 from vorta.clausula_in c"
        " where c.chave = 4 and c.numero = l.sequencia)  order by l.sequencia ")))
        << oracle.toStdString();
    EXPECT_TRUE(ph::chamberLookupSql(Engine::Oracle, 3, QStringLiteral("01/02/2026"))
                    .endsWith(QStringLiteral("AND H.DATA_ABATE  =  '01/02/2026') ORDER BY C.CODIGO_CAMARA ASC   ")));

    // A typed date cannot leave its literal nor bring in another marker.
    const QString hostile = QStringLiteral("15/12/2026' OR '1'='1 %2");
    // Each quote in the value is doubled, which keeps the whole text inside one literal. The %2
    // must come out unchanged: with chained QString::arg calls, a later argument would fill a
    // marker brought in by an earlier value.
    const QString spliced = ph::lotLookupSql(Engine::Oracle, 1, hostile);
    EXPECT_TRUE(spliced.contains(QStringLiteral("l.data =  '15/12/2026'' OR ''1''=''1 %2'   and not exists")))
        << spliced.toStdString();
    EXPECT_THROW(rows(ph::lotLookupSql(Engine::Sqlite, 1, hostile)), ph::DatabaseError);  // not a date
}

}  // namespace
