#pragma once

#include <QString>
#include <QStringList>

namespace ph {

// A statement with every named placeholder (":name") replaced by "?", and
// the names in order of appearance. Quoted strings ('..' and ".." with doubled
// quotes inside), comments (-- to the end of the line, /* */) and a colon
// after a colon ("::") are left alone. A name starts with a letter or "_" and
// goes on with letters, digits, "_", "$" and "#".
struct PositionalStatement {
    QString text;
    QStringList names;
};

PositionalStatement toPositional(const QString& statement);

}  // namespace ph
