#pragma once

#include "platform/data/connection.h"

#include <QString>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace ph::bench {

// One statement execution the client sends, and the rows it brings back.
struct Execution {
    QString statement;  // the catalogue name of its text, or the text cut short
    qint64 rows = 0;
};

// Records the executions a run sends on an embedded connection as they would
// go to Oracle: statements run inside the stand-in's host functions are the
// server's own work there and are left out, and the runs of one statement
// between BEGIN and COMMIT count as one array execution, as the batch path
// sends them. Rows are counted per execution as the client reads them.
class ExecutionRecorder {
public:
    explicit ExecutionRecorder(Connection& connection);
    // The hook goes back to the host functions, which release their statements through it.
    ~ExecutionRecorder();
    ExecutionRecorder(const ExecutionRecorder&) = delete;
    ExecutionRecorder& operator=(const ExecutionRecorder&) = delete;

    // The executions since the last call.
    std::vector<Execution> take();

private:
    static int traced(unsigned event, void* self, void* statement, void* detail);
    void started(sqlite3_stmt* statement, const char* reported);

    sqlite3* handle_ = nullptr;
    std::map<std::string, QString> names_;  // normalised text -> catalogue name
    std::vector<Execution> executions_;
    std::map<sqlite3_stmt*, size_t> current_;  // statement -> its execution now reading rows
    bool inTransaction_ = false;
    sqlite3_stmt* batch_ = nullptr;  // the statement already run in the open transaction
};

// Round trips to Oracle with a prefetch of `prefetchRows`: one per execution
// and one per batch of rows fetched.
qint64 roundTrips(const std::vector<Execution>& executions, int prefetchRows);
// The same when the first batch of rows comes back with the execution, as the
// Oracle client does once a prefetch is set.
qint64 roundTripsWithFirstBatch(const std::vector<Execution>& executions, int prefetchRows);

// Per statement: executions, rows, round trips with a prefetch of one row and
// of `prefetchRows` (both ways); then the totals and the round trips per chamber.
void printRoundTrips(const std::vector<Execution>& executions, int prefetchRows, int chambers);

}  // namespace ph::bench
