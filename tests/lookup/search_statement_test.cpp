/*
 * Checks how a typed search becomes SQL, first as text and then by its results. An operator and a
 * value become a comparison and a pattern, and the case option is applied to both the typed value
 * and the column so that the two sides compare alike. The condition and the ordering are kept as
 * separate entries behind markers in the statement list, which lets either be replaced alone. The
 * database tests build such a list, apply a search to it, open it and compare the codes found.
 */
#include "lookup/search_statement.h"
#include "lookup_fixture.h"
#include "platform/data/client_data_set.h"

#include <QRegularExpression>

namespace {

using namespace ph::lookup;

TEST(Predicado, BuildsLikePatternsAroundTheTrimmedValueAndPassesComparisonsThrough) {
    // The first two members are the input, the last two the expected result. " abc\t" is trimmed
    // before the wildcard is added and gives "abc%"; in "%a_c%%" the typed wildcards stay as they
    // are beside the added ones; an empty value leaves "%%".
    const struct {
        const char* operador;
        const char* valor;
        const char* comparison;
        const char* value;
    } cases[] = {
        {"Iniciado", " abc\t", "LIKE", "abc%"},
        {"Finalizado", "abc", "LIKE", "%abc"},
        {"Contendo", "a_c%", "LIKE", "%a_c%%"},
        {"Contendo", "", "LIKE", "%%"},
        {"=", " 12 ", "=", "12"},
        {"<>", "x", "<>", "x"},
        {">=", "x", ">=", "x"},
    };
    for (const auto& c : cases) {
        const Predicate p = ph::Predicado(QString::fromUtf8(c.operador), QString::fromUtf8(c.valor));
        EXPECT_EQ(p.comparison, QString::fromUtf8(c.comparison)) << c.operador;
        EXPECT_EQ(p.value, QString::fromUtf8(c.value)) << c.operador;
    }
}

// Digits, blanks and the apostrophe pass through unchanged, and the exact option also keeps
// accents and case. The column gets the matching treatment in SQL, so both sides must be changed
// together. A quote inside a column name is doubled, which keeps it part of the identifier.
TEST(SearchText, DropsTheAccentsAndMapsTheLettersAToZ) {
    EXPECT_EQ(typedValue(QStringLiteral("açém d'Água 7z"), CaseOption::Upper), QStringLiteral("ACEM D'AGUA 7Z"));
    EXPECT_EQ(typedValue(QStringLiteral("AÇÉM D'água 7Z"), CaseOption::Lower), QStringLiteral("acem d'agua 7z"));
    EXPECT_EQ(typedValue(QStringLiteral("AçÉm"), CaseOption::Exact), QStringLiteral("AçÉm"));
    EXPECT_TRUE(columnTerm(QStringLiteral("Descrição"), CaseOption::Upper)
                    .startsWith(QStringLiteral("UPPER(TRANSLATE(\"Descrição\", 'ÁÀ")));
    EXPECT_EQ(columnTerm(QStringLiteral("A\"B"), CaseOption::Exact), QStringLiteral("\"A\"\"B\""));
}

TEST(StatementEntries, ConditionAndOrderingReplaceTheirOwnEntriesOnly) {
    QStringList entries =
        statementEntries(QStringLiteral("SELECT * FROM ("), QStringLiteral("SELECT 1 X"), QStringLiteral(")"));
    EXPECT_EQ(entries, QStringList({"SELECT * FROM (", "SELECT 1 X", ")", kWhereMarker, kOrderByMarker}));

    // The ordering goes in first on purpose: the condition added later has to push it from index 5
    // to 6 without losing it. The second condition then replaces the first, so one WHERE remains
    // between the markers.
    replaceOrdering(entries, QStringLiteral("X"));
    replaceCondition(entries, QStringLiteral("WHERE a"));
    replaceCondition(entries, QStringLiteral("WHERE b"));
    EXPECT_EQ(entries, QStringList({"SELECT * FROM (", "SELECT 1 X", ")", kWhereMarker, "WHERE b", kOrderByMarker,
                                    "ORDER BY \"X\""}));
    replaceOrdering(entries, QStringLiteral("Y\"Z"));
    EXPECT_EQ(entries.mid(4), QStringList({"WHERE b", kOrderByMarker, "ORDER BY \"Y\"\"Z\""}));
}

// The condition a search builds, run on the database.
class SearchCondition : public ph::test::LookupFixture {
protected:
    // Uses a new data set for each call, so no condition carries over from the case before. The
    // inner statement sorts by code, which is the order the expected lists are written in.
    QStringList search(const QString& column, const QString& operador, const QString& text, CaseOption option) {
        ph::ClientDataSet data(module.DBXConnection);
        data.sql() = statementEntries(QStringLiteral("SELECT * FROM ("),
                                      QStringLiteral("SELECT CODIGO, NOME, GRUPO FROM CORTE ORDER BY CODIGO"),
                                      QStringLiteral(")"));
        // Has to come before open, which runs the statement as it stands at that moment.
        applySearch(data, column, operador, text, option);
        data.open();
        QStringList codes;
        for (data.first(); !data.eof(); data.next()) codes << data.value(0).toString();
        return codes;
    }
};

// The same text can give different rows by option: "alc" finds 10 and 20 in upper case but only 20
// exactly, as only that name is stored with a small first letter. For the same reason 20 is
// missing from the names below "B".
TEST_F(SearchCondition, EachOperatorAndCaseOptionOnTheDatabase) {
    const auto Upper = CaseOption::Upper;
    const auto Lower = CaseOption::Lower;
    const auto Exact = CaseOption::Exact;
    const struct {
        const char* column;
        const char* operador;
        const char* text;
        CaseOption option;
        QStringList codes;
    } cases[] = {
        {"NOME", "Iniciado", "alc", Upper, {"10", "20"}},
        {"NOME", "Finalizado", "MIOLO ", Lower, {"20"}},
        {"NOME", "Contendo", "cost", Upper, {"40", "50"}},
        {"NOME", "=", "alcatra", Upper, {"10"}},
        {"NOME", "=", "ALCATRA", Lower, {"10"}},
        {"NOME", "=", "Alcatra", Exact, {"10"}},
        {"NOME", "=", "alcatra", Exact, {}},
        {"NOME", "Iniciado", "alc", Exact, {"20"}},
        {"NOME", "<", "B", Exact, {"10", "30"}},
        {"CODIGO", "<=", "20", Exact, {"10", "20"}},
        {"CODIGO", ">", "80", Exact, {"90"}},
        {"CODIGO", ">=", "80", Exact, {"80", "90"}},
        {"GRUPO", "<>", "Dianteiro", Exact, {"10", "20", "40", "50", "90"}},
        // The user's own wildcards keep their meaning.
        {"NOME", "Iniciado", "cupim_a", Upper, {"70", "80"}},
        {"NOME", "Contendo", "cost%ripas", Upper, {"50"}},
        // A quote is text like any other character.
        {"NOME", "Contendo", "d'", Upper, {"60"}},
        // Accents count for nothing on either side, but with "Idêntico".
        {"NOME", "Contendo", "pá d", Upper, {"60"}},
        {"NOME", "Contendo", "pa", Upper, {"50", "60"}},
        {"NOME", "Contendo", "PÁ D", Upper, {"60"}},
        {"NOME", "=", "pa d'agua", Upper, {"60"}},
        {"NOME", "=", "PÀ D'ÃGUA", Lower, {"60"}},
        {"NOME", "=", "Pá d'água", Exact, {"60"}},
        {"NOME", "=", "Pa d'agua", Exact, {}},
        // An empty box finds every row whose column is not null.
        {"NOME", "Contendo", "", Upper, {"10", "20", "30", "40", "50", "60", "70", "80"}},
    };
    // The accented texts are stored as plain char strings, so they must be decoded as UTF-8. The
    // message names the failing case, which the loop would otherwise hide.
    for (const auto& c : cases) {
        EXPECT_EQ(
            search(QString::fromUtf8(c.column), QString::fromUtf8(c.operador), QString::fromUtf8(c.text), c.option),
            c.codes)
            << c.column << ' ' << c.operador << " '" << c.text << "'";
    }
}

// Were the value pasted into the statement, its first quote would end the literal and the rest
// would be read as SQL. Bound, it is ordinary text that no name contains, so no rows come back.
TEST_F(SearchCondition, TheTypedValueReachesTheDatabaseOnlyAsABoundParameter) {
    EXPECT_EQ(
        search(QStringLiteral("NOME"), QStringLiteral("Contendo"), QStringLiteral("x' OR '1'='1"), CaseOption::Exact),
        QStringList());
    // Keeps the traced statements that mention the table and takes the latest, which is the one
    // this search ran.
    const QString ran = trace.statements().filter(QStringLiteral("CORTE")).last();
    EXPECT_FALSE(ran.contains(QStringLiteral("OR '1'"))) << ran.toStdString();
    // The driver names the placeholder its own way.
    EXPECT_TRUE(ran.contains(QRegularExpression(QStringLiteral("WHERE \"NOME\" LIKE (\\?|:\\w+)\n"))))
        << ran.toStdString();
}

}  // namespace
