#pragma once

#include <QSqlDatabase>
#include <QStringList>

#include <functional>

namespace ph::test {

// Records every statement SQLite runs on a connection, as written (bound
// values are not expanded).
class StatementTrace {
public:
    void attach(QSqlDatabase& database);
    const QStringList& statements() const { return statements_; }
    void clear() { statements_.clear(); }
    // Runs as each statement starts, before SQLite evaluates anything of it.
    std::function<void(const QString& statement)> onStatement;

private:
    QStringList statements_;
};

}  // namespace ph::test
