/*
 * Edits the SQL text of a lookup, kept as a list of entries, by cutting at the two marker entries
 * and writing the new part behind them. A search runs through applySearch: the typed text is
 * mapped for case and accents, Predicado turns it into an operator and a value, and the condition
 * names a parameter that is then bound. The column is wrapped in the matching SQL functions, so
 * both sides of the comparison must follow the same CaseOption.
 */
#include "lookup/search_statement.h"

#include "platform/core/accents.h"
#include "platform/data/client_data_set.h"
#include "platform/data/connection.h"

namespace ph {

namespace lookup {

namespace {

// The column's text without accents, by the database's TRANSLATE.
QString withoutAccentsTerm(const QString& quotedColumn) {
    return QStringLiteral("TRANSLATE(%1, '%2', '%3')").arg(quotedColumn, accentedLetters(), plainLetters());
}

}  // namespace

QStringList statementEntries(const QString& head, const QString& sql, const QString& tail) {
    return {head, sql, tail, kWhereMarker, kOrderByMarker};
}

QString quotedIdentifier(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

void replaceCondition(QStringList& entries, const QString& condition) {
    // Both markers must be in the list, WHERE before ORDER BY. Searching from the end finds them
    // even if an earlier entry has the same text.
    const int where = entries.lastIndexOf(kWhereMarker);
    const int orderBy = entries.lastIndexOf(kOrderByMarker);
    // The marker goes with any earlier condition and comes back in its place.
    entries.remove(where, orderBy - where);
    entries.insert(where, kWhereMarker);
    entries.insert(where + 1, condition);
}

void replaceOrdering(QStringList& entries, const QString& column) {
    const int orderBy = entries.lastIndexOf(kOrderByMarker);
    // Erasing from the marker to the end drops any earlier ordering, so repeated calls leave one
    // ORDER BY; a condition before the marker is not touched.
    entries.erase(entries.begin() + orderBy, entries.end());
    entries << kOrderByMarker << QStringLiteral("ORDER BY ") + quotedIdentifier(column);
}

QString typedValue(const QString& text, CaseOption option) {
    if (option == CaseOption::Exact) return text;
    const char16_t from = option == CaseOption::Upper ? u'a' : u'A';
    const int shift = option == CaseOption::Upper ? -32 : 32;
    // Accents must go before the case mapping, which only knows 26 plain letters: with Upper,
    // "ção" becomes "cao" and then "CAO".
    QString mapped = withoutAccents(text);
    for (QChar& c : mapped)
        if (c.unicode() >= from && c.unicode() <= from + 25) c = QChar(char16_t(c.unicode() + shift));
    return mapped;
}

QString columnTerm(const QString& column, CaseOption option) {
    QString quoted = quotedIdentifier(column);
    switch (option) {
    case CaseOption::Upper: return QStringLiteral("UPPER(%1)").arg(withoutAccentsTerm(quoted));
    case CaseOption::Lower: return QStringLiteral("LOWER(%1)").arg(withoutAccentsTerm(quoted));
    case CaseOption::Exact: break;
    }
    return quoted;
}

void applySearch(ClientDataSet& data, const QString& column, const QString& operador, const QString& text,
                 CaseOption option) {
    const Predicate predicate = Predicado(operador, typedValue(text, option));
    // One call to arg fills all the places in a single pass, so a "%2" inside a column name stays
    // as it is.
    replaceCondition(
        data.sql(),
        QStringLiteral("WHERE %1 %2 :%3").arg(columnTerm(column, option), predicate.comparison, kSearchParam));
    data.setParam(kSearchParam, Variant(predicate.value));
}

}  // namespace lookup

lookup::Predicate Predicado(const QString& operador, const QString& valor) {
    const QString value = Connection::trimmed(valor);
    const QString like = QStringLiteral("LIKE");
    const QString percent = QStringLiteral("%");
    // An empty value leaves only the percent signs as the pattern.
    if (operador == QLatin1String("Contendo")) return {like, percent + value + percent};
    if (operador == QLatin1String("Iniciado")) return {like, value + percent};
    if (operador == QLatin1String("Finalizado")) return {like, percent + value};
    return {operador, value};
}

}  // namespace ph
