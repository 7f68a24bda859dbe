#include "platform/data/transaction.h"

#include "platform/data/sql_error.h"
#include "platform/errors.h"

#include <QSqlError>

namespace ph {

Transaction::Transaction(QSqlDatabase database) : database_(std::move(database)) {
    if (!database_.transaction()) throw DatabaseError(databaseErrorText(database_.lastError()));
}

Transaction::~Transaction() {
    if (!committed_) database_.rollback();
}

void Transaction::commit() {
    if (!database_.commit()) throw DatabaseError(databaseErrorText(database_.lastError()));
    committed_ = true;
}

}  // namespace ph
