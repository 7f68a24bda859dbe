#include "support/statement_trace.h"

#include "hostdb/host_database.h"

#include <sqlite3.h>

namespace ph::test {

void StatementTrace::attach(QSqlDatabase& database) {
    sqlite3_trace_v2(
        hostdb::nativeHandle(database), SQLITE_TRACE_STMT,
        [](unsigned, void* self, void*, void* x) -> int {
            const char* sql = static_cast<const char*>(x);
            if (sql)
                static_cast<StatementTrace*>(self)->statements_ << QString::fromUtf8(sql).trimmed();
            return 0;
        },
        this);
}

}  // namespace ph::test
