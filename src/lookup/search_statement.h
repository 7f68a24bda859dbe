#pragma once

#include <QString>
#include <QStringList>

namespace ph {

class ClientDataSet;

// The statement of a lookup is kept as a list of entries: the caller's text
// wrapped as an inline view, then two comment entries that mark where the
// search condition and the ordering go.
namespace lookup {

inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// The placeholder of the value the user typed. The '$' keeps it apart from
// the plain names a caller's statement uses.
inline const QString kSearchParam = QStringLiteral("PH$PESQUISA");

// How the letter case of the column and of the typed text is treated.
enum class CaseOption { Upper, Lower, Exact };

// The comparison of a search condition: the operator and the value (or LIKE
// pattern) bound to it.
struct Predicate {
    QString comparison;
    QString value;
};

// The statement entries of a lookup without condition or ordering: the
// opening of the inline view, the caller's text, its closing, and the two
// markers.
QStringList statementEntries(const QString& head, const QString& sql, const QString& tail);

// A column name as a double-quoted identifier (inner quotes doubled).
QString quotedIdentifier(const QString& name);

// Replaces whatever stands between the two markers with the condition entry.
void replaceCondition(QStringList& entries, const QString& condition);
// Replaces whatever follows the ORDER BY marker with an ascending ordering.
void replaceOrdering(QStringList& entries, const QString& column);

// Upper and Lower compare without accents as well as without case: the
// typed text loses its accents ("Maturação" is found by "maturacao") and
// then has only the letters a-z (Upper) or A-Z (Lower) mapped; the column
// side does the same with TRANSLATE and the database's UPPER or LOWER.
// Exact compares the text as typed.
QString typedValue(const QString& text, CaseOption option);
QString columnTerm(const QString& column, CaseOption option);

// Puts the condition "column operator value" into the data set's statement
// and binds the typed value; the text never becomes part of the statement.
// The data set is not reopened.
void applySearch(ClientDataSet& data, const QString& column, const QString& operador, const QString& text,
                 CaseOption option);

}  // namespace lookup

// The comparison for one of the operator items of the search panel:
// "Iniciado", "Finalizado" and "Contendo" are LIKE patterns that keep the
// user's own wildcards; any other item is the comparison operator itself.
// The value is trimmed of blanks and control characters first.
lookup::Predicate Predicado(const QString& operador, const QString& valor);

}  // namespace ph
