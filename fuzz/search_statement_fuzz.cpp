// The search condition and ordering a lookup writes into its statement.
#include "fuzz_input.h"
#include "lookup/search_statement.h"
#include "platform/data/client_data_set.h"
#include "platform/data/connection.h"
#include "platform/data/named_parameters.h"

#include <optional>

using ph::fuzz::check;
using ph::fuzz::FuzzInput;
namespace lookup = ph::lookup;

namespace {

// The order matters: the harness takes the first three as pattern operators by their index and
// expects the others to bind the typed value exactly. A new pattern operator belongs among the
// first ones, with the limit there raised.
const QStringList kOperators = {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                                QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
                                QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};

// The name inside a double-quoted identifier; none when it is not well formed.
std::optional<QString> unquoted(const QString& identifier) {
    // A single quote character both starts and ends with a quote, so the length is tested as well.
    if (identifier.size() < 2 || !identifier.startsWith(QLatin1Char('"')) || !identifier.endsWith(QLatin1Char('"')))
        return std::nullopt;
    QString name;
    for (qsizetype i = 1; i < identifier.size() - 1; ++i) {
        if (identifier[i] == QLatin1Char('"')) {
            // An inner quote must be doubled, and its partner must lie before the closing quote.
            // For example "a""b" reads back as a"b, while "a"b" and "a"" give none.
            if (i + 1 >= identifier.size() - 1 || identifier[i + 1] != QLatin1Char('"')) return std::nullopt;
            ++i;
        }
        name += identifier[i];
    }
    return name;
}

void checkQuotedIdentifier(const QString& name) {
    // An empty optional differs from any name, so a malformed identifier fails this comparison
    // too, even for an empty name.
    check(unquoted(lookup::quotedIdentifier(name)) == name,
          "a quoted identifier is well formed and reads back as the name", name);
}

// After the caller's three entries come the WHERE marker, at most a condition,
// the ORDER BY marker and at most an ordering.
void checkShape(const QStringList& entries, const QStringList& caller) {
    const auto shown = [&entries] { return entries.join(QLatin1Char('\n')).left(400); };
    check(entries.mid(0, 3) == caller, "the caller's entries stay", shown);
    const QStringList own = entries.mid(3);
    // The counts come first because indexOf finds only the first occurrence and would miss a
    // repeated marker.
    check(own.count(lookup::kWhereMarker) == 1 && own.count(lookup::kOrderByMarker) == 1, "each marker once", shown);
    const qsizetype where = own.indexOf(lookup::kWhereMarker);
    const qsizetype orderBy = own.indexOf(lookup::kOrderByMarker);
    // Within own the WHERE marker is at 0 and the ORDER BY marker at 1, or at 2 with a condition
    // between them. One more entry may follow, so own holds 2 to 4 entries and the whole statement
    // 5 to 7.
    check(where == 0 && orderBy >= 1 && orderBy <= 2 && own.size() - orderBy <= 2, "markers in order, one entry each",
          shown);
    if (orderBy == 2) check(own[1].startsWith(QLatin1String("WHERE ")), "the condition follows its marker", shown);
    if (own.size() - orderBy == 2)
        check(own.last().startsWith(QLatin1String("ORDER BY \"")), "the ordering follows its marker", shown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    // The braces evaluate the three reads from left to right. The order of the reads here and in
    // the loop decides what a stored corpus file means, so changing it gives old inputs another
    // meaning.
    const QStringList caller = {in.text(8), in.text(32), in.text(8)};
    ph::Connection connection(QStringLiteral("fuzz"));
    ph::ClientDataSet searched(connection);
    ph::ClientDataSet twin(connection);
    searched.sql() = lookup::statementEntries(caller[0], caller[1], caller[2]);
    checkShape(searched.sql(), caller);

    // A few searches and orderings in a row: the markers survive any sequence.
    for (int step = 0; step < 8 && in.remaining() > 0; ++step) {
        const QString column = in.text(16);
        checkQuotedIdentifier(column);
        if (in.flag()) {
            lookup::replaceOrdering(searched.sql(), column);
            checkShape(searched.sql(), caller);
            // An ordering binds no value, so the checks on the condition and its parameter below
            // apply to searches only.
            continue;
        }
        const QString operador = kOperators[in.choice(int(kOperators.size()))];
        const auto option = in.pick({lookup::CaseOption::Upper, lookup::CaseOption::Lower, lookup::CaseOption::Exact});
        const QString typed = in.text(32);
        lookup::applySearch(searched, column, operador, typed, option);
        checkShape(searched.sql(), caller);

        // The typed text reaches the database only as the bound value: the
        // statement is the one an empty search box gives.
        twin.sql() = searched.sql();
        lookup::applySearch(twin, column, operador, QString(), option);
        // Entries 0 to 2 are the caller's, 3 is the WHERE marker and 4 the condition. checkShape
        // has just shown that at least five entries exist, so the index is in range.
        const QString condition = searched.sql()[4];
        const auto shown = [&] { return condition + QStringLiteral(" / typed \"%1\"").arg(typed); };
        check(twin.sql() == searched.sql(), "the typed text never enters the statement", shown);
        check(condition.contains(lookup::quotedIdentifier(column)), "the column goes in quoted", shown);
        // The whole list of names is compared, so a column name whose characters were taken for a
        // placeholder would show up as an extra name.
        check(ph::toPositional(condition).names == QStringList{lookup::kSearchParam},
              "the condition's only placeholder is the search value", shown);
        const QString bound = searched.paramByName(lookup::kSearchParam).value.toString();
        const QString value = lookup::typedValue(ph::Connection::trimmed(typed), option);
        const bool pattern = kOperators.indexOf(operador) < 3;
        // Patterns may have wildcards around the text, so containing it is enough; with an empty
        // value that holds for any bound text. The comparison operators, such as <> at index 8,
        // must bind exactly the value.
        check(pattern ? bound.contains(value) : bound == value, "the bound value carries the typed text, trimmed",
              [&] { return shown() + QStringLiteral(" bound \"%1\"").arg(bound); });
    }
    return 0;
}
