#include "platform/data/transaction.h"

#include "platform/data/connection.h"
#include "platform/data/sql_error.h"
#include "platform/errors.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ph {

namespace {

const QString kSavepoint = QStringLiteral("PH_UNIT");

// Qt's Oracle driver starts a transaction with OCITransStart(OCI_TRANS_READWRITE),
// which does not choose the isolation, and runs every statement made outside
// one with OCI_COMMIT_ON_SUCCESS. The isolation is therefore set for the
// session before the transaction begins (a SET TRANSACTION would have to be
// the transaction's first statement) and set back once it has ended.
const QString kSerializable = QStringLiteral("ALTER SESSION SET ISOLATION_LEVEL = SERIALIZABLE");
const QString kReadCommitted = QStringLiteral("ALTER SESSION SET ISOLATION_LEVEL = READ COMMITTED");

}  // namespace

Transaction::Transaction(const QSqlDatabase& database) : database_(database) {
    if (!database_.transaction()) throw DatabaseError(databaseErrorText(database_.lastError()));
}

Transaction::Transaction(Connection& connection) : database_(connection.connectedHandle()) {
    if (connection.inTransaction()) {
        savepoint_ = true;
        run(QStringLiteral("SAVEPOINT ") + kSavepoint);
        return;
    }
    if (!database_.transaction()) throw DatabaseError(databaseErrorText(database_.lastError()));
    owner_.emplace(connection);
    connection.setInTransaction(true);
}

Transaction::~Transaction() {
    if (savepoint_) {
        if (committed_) return;
        try {
            run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kSavepoint);
            releaseSavepoint();
        } catch (const DatabaseError&) {
            // The enclosing transaction is undone with it in the end.
        }
        return;
    }
    if (!committed_) database_.rollback();
    if (owner_ && owner_->exists()) (*owner_)->setInTransaction(false);
}

void Transaction::commit() {
    if (savepoint_) releaseSavepoint();
    else if (!database_.commit()) throw DatabaseError(databaseErrorText(database_.lastError()));
    committed_ = true;
}

void Transaction::releaseSavepoint() {
    // Oracle forgets a savepoint when its transaction ends; SQLite lets it go when told.
    if (database_.driverName() == QLatin1String("QSQLITE")) run(QStringLiteral("RELEASE ") + kSavepoint);
}

void Transaction::run(const QString& statement) {
    QSqlQuery q(database_);
    if (!q.exec(statement)) throw DatabaseError(databaseErrorText(q.lastError()));
}

ReadSnapshot::SerializableSession::SerializableSession(Connection& connection) {
    if (connection.engine() != Engine::Oracle || connection.inTransaction()) return;
    QSqlDatabase database = connection.connectedHandle();
    QSqlQuery q(database);
    if (!q.exec(kSerializable)) throw DatabaseError(databaseErrorText(q.lastError()));
    database_ = database;
}

ReadSnapshot::SerializableSession::~SerializableSession() {
    if (!database_.isValid() || !database_.isOpen()) return;
    // A failure leaves the session serializable, which reads the same.
    QSqlQuery(database_).exec(kReadCommitted);
}

ReadSnapshot::ReadSnapshot(Connection& connection) : isolation_(connection), transaction_(connection) {}

}  // namespace ph
