#include "support/statement_trace.h"

#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

namespace ph::test {

void StatementTrace::attach(QSqlDatabase& database) {
    const QVariant handle = database.driver()->handle();
    sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void* self, void*, void* x) -> int {
            const char* sql = static_cast<const char*>(x);
            if (sql)
                static_cast<StatementTrace*>(self)->statements_ << QString::fromUtf8(sql).trimmed();
            return 0;
        },
        this);
}

}  // namespace ph::test
