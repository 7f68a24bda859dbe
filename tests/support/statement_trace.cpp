/*
 * Hooks into SQLite's trace callback, so that each statement that starts on a connection joins a
 * list and then goes to an optional observer.
 */
#include "support/statement_trace.h"

#include "hostdb/host_database.h"
#include "hostdb/host_functions.h"

#include <sqlite3.h>

namespace ph::test {

// SQLite keeps the bare pointer to this object, so it must stay alive and in place while
// statements still run on the connection.
void StatementTrace::attach(QSqlDatabase& database) {
    sqlite3_trace_v2(
        hostdb::nativeHandle(database), SQLITE_TRACE_STMT | SQLITE_TRACE_CLOSE,
        [](unsigned event, void* self, void* connection, void* x) -> int {
            // The hook replaces the host functions' own, which releases their statements.
            if (event == SQLITE_TRACE_CLOSE) {
                hostdb::finalizeStatements(static_cast<sqlite3*>(connection));
                return 0;
            }
            const char* sql = static_cast<const char*>(x);
            if (!sql) return 0;
            auto* trace = static_cast<StatementTrace*>(self);
            trace->statements_ << QString::fromUtf8(sql).trimmed();
            if (trace->onStatement) trace->onStatement(trace->statements_.last());
            return 0;
        },
        this);
}

}  // namespace ph::test
