/*
 * Records through SQLite's trace callback which statements a connection executes and how many rows
 * each returns, then works out how many round trips the same executions would cost against Oracle.
 * The recorder listens from its construction, and taking the executions hands them over and starts
 * an empty list. Catalogue statements go by their catalogue name, found by comparing normalised
 * texts. The counting functions need only the recorded list and a prefetch size.
 */
#include "support/round_trips.h"

#include "hostdb/host_database.h"
#include "hostdb/host_functions.h"
#include "platform/data/sql_catalogue.h"
#include "reports/ph_registry/report_statements.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <utility>

namespace ph::bench {

namespace {

// The text with its placeholders, however written, as "?" and its blanks simplified.
std::string normalised(const QString& text) {
    // Turns "A = :ID" and "A = ?" into the same key. Catalogue texts and executed texts both pass
    // through here, so a colon inside a literal is altered alike on both sides.
    static const QRegularExpression placeholder(QStringLiteral("\\?|:[A-Za-z0-9_$#]+"));
    return QString(text).replace(placeholder, QStringLiteral("?")).simplified().toStdString();
}

// A statement's text without its comment lines, on one line, cut short.
QString shortText(const QString& sql) {
    QStringList lines = sql.split(QLatin1Char('\n'));
    lines.removeIf([](const QString& line) { return line.trimmed().startsWith(QLatin1String("--")); });
    const QString text = lines.join(QLatin1Char(' ')).simplified();
    // 45 characters and three dots fill the 48 of the statement column exactly.
    return text.size() > 48 ? text.left(45) + QStringLiteral("...") : text;
}

// Rounds up: 250 rows at 100 per fetch need 3, and no rows need 0. The prefetch is a divisor, so
// it must be at least 1.
qint64 fetches(qint64 rows, int prefetchRows) { return (rows + prefetchRows - 1) / prefetchRows; }

// Padded to the width of the statement column.
QByteArray column(const QString& text) { return text.leftJustified(48).toUtf8(); }

}  // namespace

ExecutionRecorder::ExecutionRecorder(Connection& connection) {
    QSqlDatabase database = connection.handle();
    handle_ = hostdb::nativeHandle(database);
    // When two texts normalise to the same key, the first name entered is kept, so the report's
    // names win over those of the session.
    for (const QString& subsystem : {kReportSubsystem, QStringLiteral("session")}) {
        for (const QString& name : sqlNames(subsystem, Engine::Sqlite))
            names_.emplace(normalised(sqlText(subsystem, name, Engine::Sqlite)), name);
    }
    // A connection has one trace callback, and this call replaces the one before, so close events
    // are asked for too and handled in the callback. SQLite keeps the pointer to this object,
    // which must therefore stay where it is while it listens.
    sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW | SQLITE_TRACE_CLOSE, &ExecutionRecorder::traced,
                     this);
}

ExecutionRecorder::~ExecutionRecorder() { hostdb::finalizeStatementsOnClose(handle_); }

std::vector<Execution> ExecutionRecorder::take() {
    // The entries are positions in the list about to be handed over. Rows still arriving for a
    // statement started earlier find no entry and are not counted.
    current_.clear();
    batch_ = nullptr;
    return std::exchange(executions_, {});
}

int ExecutionRecorder::traced(unsigned event, void* self, void* statement, void* detail) {
    auto& recorder = *static_cast<ExecutionRecorder*>(self);
    auto* stmt = static_cast<sqlite3_stmt*>(statement);
    switch (event) {
    // For a close event the same argument carries the connection instead of a statement, hence the
    // different cast.
    case SQLITE_TRACE_CLOSE: hostdb::finalizeStatements(static_cast<sqlite3*>(statement)); break;
    case SQLITE_TRACE_STMT: recorder.started(stmt, static_cast<const char*>(detail)); break;
    case SQLITE_TRACE_ROW:
        if (const auto found = recorder.current_.find(stmt); found != recorder.current_.end())
            ++recorder.executions_[found->second].rows;
        break;
    default: break;
    }
    return 0;
}

void ExecutionRecorder::started(sqlite3_stmt* statement, const char* reported) {
    const char* sql = sqlite3_sql(statement);
    // SQLite reports a statement run inside another one with its text behind "-- ".
    if (reported != sql) {
        // Forgetting the entry keeps later rows of this statement from being added to its previous
        // execution.
        current_.erase(statement);
        return;
    }
    const QString text = QString::fromUtf8(sql ? sql : "");
    const QString keyword = text.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    // The same prepared statement repeated without another in between counts as one execution
    // within a transaction, so 100 inserted rows make one record.
    if (inTransaction_ && statement == batch_) return;  // a further row of the array execution
    if (keyword == QLatin1String("BEGIN")) inTransaction_ = true;
    if (keyword == QLatin1String("COMMIT") || keyword == QLatin1String("ROLLBACK")) inTransaction_ = false;
    // Set after the flag has been updated, so neither BEGIN nor the closing COMMIT or ROLLBACK can
    // start a batch. They are still recorded as executions of their own.
    batch_ = inTransaction_ && keyword != QLatin1String("BEGIN") ? statement : nullptr;
    const auto name = names_.find(normalised(text));
    executions_.push_back({name != names_.end() ? name->second : shortText(text), 0});
    // Holds a position and not a pointer, since the list may move as it grows. A new run of the
    // statement points it to the newest record.
    current_[statement] = executions_.size() - 1;
}

// One trip for the execution and one per fetch: 250 rows at 100 cost 4, an execution without rows
// costs 1.
qint64 roundTrips(const std::vector<Execution>& executions, int prefetchRows) {
    qint64 trips = 0;
    for (const Execution& execution : executions) trips += 1 + fetches(execution.rows, prefetchRows);
    return trips;
}

// The first fetch travels with the execution, so 250 rows at 100 cost 3, and the minimum of 1
// covers executions without rows.
qint64 roundTripsWithFirstBatch(const std::vector<Execution>& executions, int prefetchRows) {
    qint64 trips = 0;
    for (const Execution& execution : executions) trips += std::max<qint64>(1, fetches(execution.rows, prefetchRows));
    return trips;
}

void printRoundTrips(const std::vector<Execution>& executions, int prefetchRows, int chambers) {
    // Keeps the single executions and not just their sum, because the rounding is done for each:
    // two executions of one row need two fetches, not one.
    struct Tally {
        std::vector<Execution> executions;
        qint64 rows = 0;
    };
    std::map<QString, Tally> byStatement;
    qint64 rows = 0;
    for (const Execution& execution : executions) {
        Tally& tally = byStatement[execution.statement];
        tally.executions.push_back(execution);
        tally.rows += execution.rows;
        rows += execution.rows;
    }
    const QByteArray prefetched = QStringLiteral("prefetch %1").arg(prefetchRows).toUtf8();
    std::printf(
        "Idas e voltas ao Oracle: execuções + soma de teto(linhas / prefetch); na última coluna, a\n"
        "primeira leva de linhas volta com a execução, como o cliente Oracle faz com prefetch\n");
    // printf pads by bytes, so the statement column is padded by characters before it becomes
    // UTF-8 and accents do not shift it.
    std::printf("%s %10s %10s %12s %12s %12s\n", column(QStringLiteral("instrução (conjunto de dados)")).constData(),
                "execuções", "linhas", "prefetch 1", prefetched.constData(), "1ª leva");
    for (const auto& [statement, tally] : byStatement)
        std::printf("%s %10zu %10lld %12lld %12lld %12lld\n", column(statement).constData(), tally.executions.size(),
                    tally.rows, roundTrips(tally.executions, 1), roundTrips(tally.executions, prefetchRows),
                    roundTripsWithFirstBatch(tally.executions, prefetchRows));
    const qint64 configured = roundTrips(executions, prefetchRows);
    std::printf("%s %10zu %10lld %12lld %12lld %12lld\n", column(QStringLiteral("total")).constData(),
                executions.size(), rows, roundTrips(executions, 1), configured,
                roundTripsWithFirstBatch(executions, prefetchRows));
    // Without chambers there is no average to print, and the division is avoided.
    if (chambers > 0)
        std::printf("por câmara (%d câmaras): %.1f idas e voltas com prefetch %d (meta: até 6)\n", chambers,
                    double(configured) / chambers, prefetchRows);
    std::printf("\n");
}

}  // namespace ph::bench
