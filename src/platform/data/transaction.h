#pragma once

#include <QSqlDatabase>

namespace ph {

// A database transaction that commits when told to and rolls back on every
// other path. Beginning or committing raises the database's error.
class Transaction {
public:
    explicit Transaction(QSqlDatabase database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    QSqlDatabase database_;
    bool committed_ = false;
};

}  // namespace ph
