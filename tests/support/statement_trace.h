#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace ph::test {

// Records every statement SQLite runs on a connection, as written (bound
// values are not expanded).
class StatementTrace {
public:
    void attach(QSqlDatabase& database);
    const QStringList& statements() const { return statements_; }
    void clear() { statements_.clear(); }

private:
    QStringList statements_;
};

}  // namespace ph::test
