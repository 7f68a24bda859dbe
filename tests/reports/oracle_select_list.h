#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace ph::test {

// The result column names Oracle reports for a SELECT statement, read from
// its text: aliases and plain column names in upper case (quoted ones as
// written), an unnamed expression as its text in upper case without blanks,
// and * or X.* expanded from the inline view or the table it names.
// `tableColumns` gives the columns of a table, by its name without schema.
QStringList oracleResultColumns(const QString& statement,
                                const std::function<QStringList(const QString& table)>& tableColumns);

}  // namespace ph::test
