#pragma once

#include "platform/core/event.h"
#include "platform/data/type_mapping.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;

namespace ph {

enum class Engine { Oracle, Sqlite };

// One database connection with its parameters, as the data access layer keeps
// them: a list of name=value pairs (Database, User_Name, Password and any
// extra ones), names compared without regard to case.
class Connection {
public:
    struct Param {
        QString name;
        QString value;
    };
    using Params = QVector<Param>;
    // Runs right after a SQLite database is opened and before the after-connect
    // event: the host stand-in installs its functions and checks the login here.
    using SqliteSetup = std::function<void(QSqlDatabase& database, const Connection& connection)>;

    explicit Connection(QString connectionName);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& connectionName() const { return connectionName_; }

    // The typed setters drop leading and trailing blanks and control
    // characters and write only when the result differs; an empty result
    // clears the parameter. A write closes an open connection first.
    void setDatabase(const QString& value);
    void setUserName(const QString& value);
    void setPassword(const QString& value);
    QString databaseName() const { return param(QStringLiteral("Database")); }
    QString userName() const { return param(QStringLiteral("User_Name")); }
    QString password() const { return param(QStringLiteral("Password")); }

    // Extra parameters are written as given; every write closes an open
    // connection first. Removing a parameter that exists is a write too.
    void setParam(const QString& name, const QString& value);
    void removeParam(const QString& name);
    QString param(const QString& name) const;
    bool hasParam(const QString& name) const;
    const Params& params() const { return params_; }
    void replaceParams(const Params& params);

    bool isConnected() const { return connected_; }
    // Connects (nothing happens when already connected), then raises afterConnect.
    // An error raised by afterConnect leaves the connection open.
    void open();
    void close();

    // The database text picks the engine: "sqlite:PATH" is the embedded one.
    Engine engine() const;

    // What the library was doing when the database failed.
    enum class Access { Open, Read, Run };
    // The database's own words, after what the library was doing and on
    // which database (the embedded one's file, or the connect identifier).
    QString failureText(Access access, const QString& databaseWords) const;
    QSqlDatabase handle() const;  // throws DatabaseError when not connected
    // The handle, connecting first when not connected.
    QSqlDatabase connectedHandle();

    // A transaction the library began on the connection is under way (see
    // Transaction): statements are made inside it.
    bool inTransaction() const { return inTransaction_; }
    void setInTransaction(bool inTransaction) { inTransaction_ = inTransaction; }

    const TypeMapping& typeMapping() const { return typeMapping_; }
    void setTypeMapping(TypeMapping mapping) { typeMapping_ = std::move(mapping); }
    void setSqliteSetup(SqliteSetup setup) { sqliteSetup_ = std::move(setup); }

    // Statements kept prepared between runs belong to the open connection,
    // which drops them before it closes: a driver's statement must not
    // outlive its connection. The keeper holds only a weak reference.
    std::weak_ptr<QSqlQuery> keepPrepared(std::unique_ptr<QSqlQuery> statement);
    void dropPrepared(const std::weak_ptr<QSqlQuery>& statement);

    Event<void(Connection& sender)> beforeConnect;
    Event<void(Connection& sender)> afterConnect;

    static QString trimmed(const QString& value);
    // The file of an embedded database text ("sqlite:PATH", blanks around it
    // dropped as the setter does); empty for any other engine's.
    static QString sqliteFilePath(const QString& database);

    // Expires when the connection is destroyed (see ConnectionRef).
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

private:
    void setTypedParam(const QString& name, const QString& value);
    void writeParam(const QString& name, const QString& value);
    int indexOf(const QString& name) const;
    void connectOracle();
    QString oracleDriverNotLoaded() const;
    void connectSqlite();

    QString connectionName_;
    QString qtName_;
    Params params_;
    TypeMapping typeMapping_;
    SqliteSetup sqliteSetup_;
    std::vector<std::shared_ptr<QSqlQuery>> prepared_;
    bool connected_ = false;
    bool inTransaction_ = false;
    std::shared_ptr<const void> lifetime_ = std::make_shared<char>();
};

// A connection used by an object that may outlive it: a report window shown
// without waiting stays until unload, while LibExit frees the data module and
// its connections. Once the connection is gone, every use raises the "no
// connection" error instead of reaching freed memory.
class ConnectionRef {
public:
    explicit ConnectionRef(Connection& connection)
        : connection_(&connection), lifetime_(connection.lifetime()), name_(connection.connectionName()) {}

    // The connection; raises DatabaseError when it no longer exists.
    Connection& get() const;
    Connection& operator*() const { return get(); }
    Connection* operator->() const { return &get(); }
    bool exists() const { return !lifetime_.expired(); }

private:
    Connection* connection_;
    std::weak_ptr<const void> lifetime_;
    QString name_;
};

}  // namespace ph
