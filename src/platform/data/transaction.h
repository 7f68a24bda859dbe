#pragma once

#include "platform/data/connection.h"

#include <QSqlDatabase>
#include <optional>

namespace ph {

// A database transaction that commits when told to and rolls back on every
// other path. Beginning or committing raises the database's error.
//
// On a Connection it is the connection's unit of work: its own transaction,
// during which the connection's statements are made inside it; or, when one
// is already under way there, a savepoint in it, undone alone on failure.
class Transaction {
public:
    explicit Transaction(const QSqlDatabase& database);
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    void run(const QString& statement);
    void releaseSavepoint();

    QSqlDatabase database_;
    std::optional<ConnectionRef> owner_;  // whose transaction this is, when begun on a Connection
    bool savepoint_ = false;
    bool committed_ = false;
};

// One consistent view of the database for everything a report run reads: on
// Oracle a serializable transaction (transaction-level read consistency; the
// scratch rows can still be written, which a read-only one refuses), on
// SQLite one read transaction, which over a WAL database does not hold the
// host's writers up. The run's own writes go to session scratch tables only.
// Commits when told to, rolls back on every other path; inside a transaction
// already under way on the connection it is a savepoint of that one.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Connection& connection);
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

    void commit() { transaction_.commit(); }

private:
    // Oracle: the session's transactions are serializable while it lives.
    class SerializableSession {
    public:
        explicit SerializableSession(Connection& connection);
        ~SerializableSession();
        SerializableSession(const SerializableSession&) = delete;
        SerializableSession& operator=(const SerializableSession&) = delete;

    private:
        QSqlDatabase database_;  // invalid: nothing to set back
    };

    SerializableSession isolation_;  // set back after the transaction ends
    Transaction transaction_;
};

}  // namespace ph
