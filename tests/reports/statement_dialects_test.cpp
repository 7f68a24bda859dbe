/*
 * Holds the Oracle and SQLite texts of the report's statements against each other without an
 * Oracle server. Both texts of a name go through runnable(); placeholders are compared as sets and
 * result columns as ordered lists. The Oracle columns are worked out from the statement's text and
 * the table columns of the SQLite test database, the SQLite ones by opening the statement on that
 * database. The last two tests look only at the comments inside the statements, because text in a
 * comment can still be taken for a placeholder or a quote.
 */
#include "oracle_select_list.h"
#include "platform/data/query.h"
#include "platform/data/sql_catalogue.h"
#include "report_fixture.h"
#include "reports/ph_registry/report_statements.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using ph::Engine;

// A statement of the catalogue as it runs: lookups with a company and a date spliced in.
QString runnable(const QString& name, Engine engine) {
    if (name == QLatin1String("pesquisa_lote")) return ph::lotLookupSql(engine, 1, QStringLiteral("15/12/2026"));
    if (name == QLatin1String("pesquisa_camara")) return ph::chamberLookupSql(engine, 1, QStringLiteral("15/12/2026"));
    return ph::sqlText(ph::kReportSubsystem, name, engine);
}

// Upper case and a set leave only the names to compare: a placeholder may be repeated, moved or
// written in another case in one dialect without failing the test.
QSet<QString> upperSet(const QStringList& names) {
    QSet<QString> set;
    for (const QString& n : names) set.insert(n.toUpper());
    return set;
}

QStringList comments(const QString& text) {
    // A line comment ends at its newline. The dot option lets a block comment run over several
    // lines, and the lazy match ends it at the first closing mark, so two block comments are not
    // joined into one.
    static const QRegularExpression re(QStringLiteral("--[^\\n]*|/\\*.*?\\*/"),
                                       QRegularExpression::DotMatchesEverythingOption);
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();) found << it.next().captured(0);
    return found;
}

bool isSelect(const QString& text) {
    // Skips blank space and leading line comments, so a translation that opens with its
    // explanation still counts as a select. A text that starts with any other word, or with a
    // block comment, does not.
    static const QRegularExpression re(QStringLiteral("^\\s*(--[^\\n]*\\n\\s*)*select\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

class StatementDialectsTest : public ph::test::ReportFixture {
protected:
    QStringList tableColumns(const QString& table) const {
        QSqlQuery q(db.raw());
        // SQLite gives one row per column in table order, with the name in field 1, and no row for
        // a table it does not know.
        q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        QStringList names;
        while (q.next()) names << q.value(1).toString();
        return names;
    }

    QStringList sqliteColumns(const QString& text) {
        ph::Query q(module.DBXConnection);
        q.setSql(text);
        const ph::ResultSet result = q.open();
        QStringList names;
        for (const ph::FieldDef& f : result.fields) names << f.name;
        return names;
    }
};

TEST_F(StatementDialectsTest, EveryStatementHasBothDialectsWithTheSameParametersAndColumns) {
    const QStringList names = ph::sqlNames(ph::kReportSubsystem, Engine::Oracle);
    // The lists must match name by name, since the loop below takes its names from the Oracle side
    // alone.
    EXPECT_EQ(names, ph::sqlNames(ph::kReportSubsystem, Engine::Sqlite));
    for (const char* expected : {"Q_LinhaProducao", "Q_Relatorio", "Q_RelatorioItem", "Q_Total", "Q_Legenda", "Q_Lotes",
                                 "qLegendaAnomalias", "Q_Anomalias", "data_emissao_relatorio",
                                 "inserir_clausula_quantidade", "pesquisa_destino", "pesquisa_lote", "pesquisa_camara"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(expected))) << expected;

    int selects = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString oracle = runnable(name, Engine::Oracle);
        const QString sqlite = runnable(name, Engine::Sqlite);
        EXPECT_EQ(upperSet(ph::Query::placeholderNames(oracle)), upperSet(ph::Query::placeholderNames(sqlite)));
        ASSERT_EQ(isSelect(oracle), isSelect(sqlite));
        // Other statements have no result columns, so for them the check ends with the
        // placeholders.
        if (!isSelect(oracle)) continue;
        ++selects;
        const QStringList expected =
            ph::test::oracleResultColumns(oracle, [this](const QString& t) { return tableColumns(t); });
        // Compared as lists: a column that is renamed, missing or out of order fails.
        EXPECT_EQ(sqliteColumns(sqlite), expected);
    }
    // Without the count, a select that isSelect() failed to recognise in both dialects would skip
    // its column check unnoticed.
    EXPECT_EQ(selects, 12);
}

TEST_F(StatementDialectsTest, TheReadingsWindowColumnIsNamedAsOracleNamesIt) {
    const QStringList columns = ph::test::oracleResultColumns(
        ph::sqlText(ph::kReportSubsystem, QStringLiteral("Q_RelatorioItem"), Engine::Oracle),
        [this](const QString& t) { return tableColumns(t); });
    // Asserted, not expected, because the lines below index into the list.
    ASSERT_EQ(columns.size(), 16);
    // The column has no alias, so its name is the expression itself in upper case without spaces:
    // PARTITION BY T.LOTE becomes PARTITIONBYT.LOTE.
    EXPECT_EQ(
        columns[14],
        QStringLiteral("MAX(T.LOTE)OVER(PARTITIONBYT.LOTE,T.SEQUENCIAL,T.BANDAORDERBYT.LOTE,T.SEQUENCIAL,T.BANDA)"));
    EXPECT_EQ(columns.first(), QStringLiteral("ID_CAMARA"));
    EXPECT_EQ(columns.last(), QStringLiteral("TOTAL_CABECAS"));
}

TEST_F(StatementDialectsTest, CommentsExplainTheTranslationAndHoldNoPlaceholder) {
    // A colon directly before a letter or underscore looks like a named placeholder; a colon
    // followed by a space or a digit does not.
    static const QRegularExpression placeholder(QStringLiteral(":[A-Za-z_]"));
    for (const QString& name : ph::sqlNames(ph::kReportSubsystem, Engine::Sqlite)) {
        SCOPED_TRACE(name.toStdString());
        const QString sqlite = ph::sqlText(ph::kReportSubsystem, name, Engine::Sqlite);
        EXPECT_TRUE(sqlite.startsWith(QLatin1String("-- "))) << "a translation says what it changes";
        for (Engine engine : {Engine::Oracle, Engine::Sqlite})
            for (const QString& comment : comments(ph::sqlText(ph::kReportSubsystem, name, engine)))
                EXPECT_FALSE(comment.contains(placeholder)) << comment.toStdString();
    }
}

// Qt rewrites the ? placeholders of a statement for the Oracle driver, but
// does not know comments: a quote, a backtick or a bracket inside one opens
// what Qt takes for a quoted text, where it rewrites nothing, and a ? inside
// one is taken for a placeholder.
TEST_F(StatementDialectsTest, NoOracleCommentHoldsWhatQtsPlaceholderRewritingReadsAsSql) {
    static const QRegularExpression misread(QStringLiteral("['\"`?\\[]"));
    const QStringList subsystems{ph::kReportSubsystem, QStringLiteral("session")};
    for (const QString& subsystem : subsystems) {
        for (const QString& name : ph::sqlNames(subsystem, Engine::Oracle)) {
            SCOPED_TRACE((subsystem + QLatin1Char('/') + name).toStdString());
            // The report's lookups are checked with their values spliced in, as they are sent; the
            // session's statements come straight from the catalogue.
            const QString text = subsystem == ph::kReportSubsystem ? runnable(name, Engine::Oracle)
                                                                   : ph::sqlText(subsystem, name, Engine::Oracle);
            for (const QString& comment : comments(text))
                EXPECT_FALSE(comment.contains(misread)) << comment.toStdString();
        }
    }
}

}  // namespace
