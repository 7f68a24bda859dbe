/*
 * Keeps a connection's parameters and opens or closes the matching Qt database, registered under a
 * name unique to each object. open() lets beforeConnect adjust the parameters, picks SQLite or
 * Oracle from the database text, and marks the connection open only after the engine's own connect
 * step succeeds. A connect step that fails removes its Qt registration before raising
 * DatabaseError, so open() can be tried again. Parameter writes go through close(), which also
 * drops the prepared statements held for other objects. ConnectionRef guards users that may
 * outlive the connection.
 */
#include "platform/data/connection.h"

#include "platform/data/driver_plugin.h"
#include "platform/data/oracle_options.h"
#include "platform/data/sql_error.h"
#include "platform/errors.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <algorithm>
#include <filesystem>

namespace ph {

namespace {

const QString kSqlitePrefix = QStringLiteral("sqlite:");

// QOCI reads a DATE as a date-time with a time zone, which the server makes
// in the session's zone: in a region's zone, a DATE that falls in the hour its
// clocks skip cannot be read (ORA-01878). A fixed offset has no such hour.
constexpr const char* kFixedSessionTimeZone = "ALTER SESSION SET TIME_ZONE = '+00:00'";

// Returns the error instead of throwing, so connectOracle() handles a failed login and a failed
// zone change in one place. An empty QSqlError means success.
QSqlError fixSessionTimeZone(const QSqlDatabase& db) {
    QSqlQuery zone(db);
    return zone.exec(QLatin1String(kFixedSessionTimeZone)) ? QSqlError() : zone.lastError();
}

// Qt's connection names are shared by the whole process, and adding a name again replaces the
// earlier connection. The counter keeps two objects with the same connectionName_ apart.
QString uniqueQtName() {
    static QAtomicInt counter;
    return QStringLiteral("phregistry-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Opening a missing file would quietly create an empty database; a path
// that cannot be reached says why rather than passing for a missing one.
void checkSqliteFile(const QString& path) {
    std::error_code error;
    // The error_code form reports a failure without throwing. Links are followed, so a link to a
    // regular file is accepted.
    const auto status = std::filesystem::status(QFile::encodeName(path).toStdString(), error);
    // Tested before the error code, which can be set for a missing path as well; the next test is
    // then left with failures such as a folder that may not be searched.
    if (status.type() == std::filesystem::file_type::not_found)
        throw DatabaseError(QStringLiteral("Banco de dados não encontrado: \"%1\".").arg(path));
    if (error)
        throw DatabaseError(QStringLiteral("Não foi possível acessar o banco de dados \"%1\": %2.")
                                .arg(path, QString::fromLocal8Bit(error.message())));
    if (status.type() != std::filesystem::file_type::regular)
        throw DatabaseError(QStringLiteral("O banco de dados \"%1\" não é um arquivo.").arg(path));
}

}  // namespace

Connection::Connection(QString connectionName) : connectionName_(std::move(connectionName)), qtName_(uniqueQtName()) {}

Connection::~Connection() { close(); }

// Drops only characters up to U+0020, unlike QString::trimmed(), which also takes other Unicode
// spaces: a non-breaking space at either end stays part of the value.
QString Connection::trimmed(const QString& value) {
    int begin = 0;
    int end = value.size();
    while (begin < end && value[begin].unicode() <= 0x20) ++begin;
    while (end > begin && value[end - 1].unicode() <= 0x20) --end;
    return value.mid(begin, end - begin);
}

int Connection::indexOf(const QString& name) const {
    for (int i = 0; i < params_.size(); ++i)
        if (params_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString Connection::param(const QString& name) const {
    const int i = indexOf(name);
    return i < 0 ? QString() : params_[i].value;
}

bool Connection::hasParam(const QString& name) const { return indexOf(name) >= 0; }

void Connection::writeParam(const QString& name, const QString& value) {
    // Closed before the change, so an open connection always matches the parameters it was opened
    // with. This happens even when the new value equals the old one.
    close();
    const int i = indexOf(name);
    if (i < 0) params_.append({name, value});
    else params_[i].value = value;
}

void Connection::setTypedParam(const QString& name, const QString& value) {
    const QString v = trimmed(value);
    // An unchanged value returns before any write: setting " X " over a stored "X" leaves an open
    // connection open.
    if (v == param(name) && (hasParam(name) || v.isEmpty())) return;
    if (v.isEmpty()) removeParam(name);
    else writeParam(name, v);
}

void Connection::setDatabase(const QString& value) { setTypedParam(QStringLiteral("Database"), value); }
void Connection::setUserName(const QString& value) { setTypedParam(QStringLiteral("User_Name"), value); }
void Connection::setPassword(const QString& value) { setTypedParam(QStringLiteral("Password"), value); }

void Connection::setParam(const QString& name, const QString& value) { writeParam(name, value); }

void Connection::removeParam(const QString& name) {
    const int i = indexOf(name);
    if (i < 0) return;
    close();
    params_.removeAt(i);
}

// The list is taken as given, untrimmed; if a name appears twice, lookups use its first entry.
void Connection::replaceParams(const Params& params) {
    close();
    params_ = params;
}

// "sqlite:/dados/a.db" gives "/dados/a.db"; the prefix is matched without regard to case.
QString Connection::sqliteFilePath(const QString& database) {
    const QString value = trimmed(database);
    return value.startsWith(kSqlitePrefix, Qt::CaseInsensitive) ? value.mid(kSqlitePrefix.size()) : QString();
}

QString Connection::failureText(Access access, const QString& databaseWords) const {
    const QString sqlitePath = sqliteFilePath(databaseName());
    const QString database = sqlitePath.isEmpty() ? databaseName() : sqlitePath;
    QString doing;
    switch (access) {
    case Access::Open: doing = QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2"); break;
    case Access::Read: doing = QStringLiteral("Não foi possível ler o banco de dados \"%1\": %2"); break;
    case Access::Run:
        doing = QStringLiteral("Não foi possível executar a instrução no banco de dados \"%1\": %2");
        break;
    }
    // Both texts go in with one arg() call, so a "%1" inside the database name or the driver's
    // words is not taken for a placeholder.
    return doing.arg(database, databaseWords);
}

// Whatever lacks the prefix counts as Oracle, even an empty text, which open() refuses before it
// asks for the engine.
Engine Connection::engine() const {
    return databaseName().startsWith(kSqlitePrefix, Qt::CaseInsensitive) ? Engine::Sqlite : Engine::Oracle;
}

QSqlDatabase Connection::handle() const {
    if (!connected_) throw DatabaseError(QStringLiteral("A conexão \"%1\" não está aberta.").arg(connectionName_));
    // The false stops Qt from opening the database on its own. Callers must let go of their copy
    // before close(), because Qt expects no copies in use when a connection is removed.
    return QSqlDatabase::database(qtName_, false);
}

void Connection::open() {
    if (connected_) return;
    // Raised before the database name is checked, so a handler can still supply the parameters.
    beforeConnect(*this);
    if (databaseName().isEmpty())
        throw DatabaseError(
            QStringLiteral("Nenhum banco de dados foi informado para a conexão \"%1\".").arg(connectionName_));
    if (engine() == Engine::Sqlite) connectSqlite();
    else connectOracle();
    // Set before afterConnect, whose handlers may need handle(), which throws while this is false.
    connected_ = true;
    afterConnect(*this);
}

void Connection::connectOracle() {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI"))) {
        QString missing =
            QStringLiteral("O driver Oracle do Qt (QOCI) não está instalado; não é possível conectar a \"%1\".")
                .arg(databaseName());
#ifdef Q_OS_WIN
        // What the plant puts beside the library: the driver cannot be built without Oracle's client.
        missing += QStringLiteral(
            " Coloque o plug-in qsqloci.dll, compilado com o Oracle Client da fábrica, na pasta sqldrivers ao lado do "
            "programa, e as DLLs do Oracle Instant Client (oci.dll e as demais da pasta do Instant Client, da mesma "
            "arquitetura do programa, 32 ou 64 bits) ao lado do programa ou no PATH.");
#endif
        throw DatabaseError(missing);
    }
    // Without both, the Oracle client would try a login as the operating
    // system's user instead.
    if (userName().isEmpty() || password().isEmpty())
        throw DatabaseError(QStringLiteral("Informe o usuário e a senha do banco de dados (USER NAME e PASSWORD) "
                                           "para conectar a \"%1\".")
                                .arg(databaseName()));
    // Worked out before the connection is registered, so an error raised here would leave nothing
    // to remove.
    const QString options = oracleConnectOptions(param(QLatin1String(kPrefetchRowsParam)));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QOCI"), qtName_);
        // A driver can be listed as available and still fail to load; that shows only here.
        if (!db.isValid()) {
            // The local copy is emptied first, since removeDatabase() must not run while a copy
            // still refers to the connection. The failure path below does the same.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(qtName_);
            throw DatabaseError(oracleDriverNotLoaded());
        }
        db.setDatabaseName(databaseName());
        db.setUserName(userName());
        db.setPassword(password());
        db.setConnectOptions(options);
        // A session whose time zone could not be fixed counts as a failed open and is closed,
        // since dates read through it could fail later.
        const QSqlError error = db.open() ? fixSessionTimeZone(db) : db.lastError();
        if (error.isValid()) {
            const QString message = failureText(Access::Open, databaseErrorText(error));
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(qtName_);
            throw DatabaseError(message);
        }
    }
}

// The plug-in is installed (its metadata names QOCI) but Qt could not load
// it: the Oracle client library, or one it needs, is missing.
QString Connection::oracleDriverNotLoaded() const {
    const QString loaderText = driverPluginLoadError(QStringLiteral("QOCI"));
    return QStringLiteral(
               "O driver Oracle do Qt (QOCI) não pôde ser carregado; não é possível conectar a \"%1\". "
               "Verifique se o Oracle Instant Client e as bibliotecas de que ele precisa (como a libaio) "
               "estão instalados e no caminho de bibliotecas (LD_LIBRARY_PATH). %2")
        .arg(databaseName(), loaderText.isEmpty() ? QStringLiteral("O Qt não informou o motivo.")
                                                  : QStringLiteral("Motivo: %1").arg(loaderText));
}

void Connection::connectSqlite() {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw DatabaseError(QStringLiteral("O driver SQLite do Qt (QSQLITE) não está instalado."));
    const QString path = sqliteFilePath(databaseName());
    checkSqliteFile(path);
    // The inner block ends the local copy before the name is removed. Both handlers below run
    // after the try block's own copy has been destroyed.
    const auto forget = [this] {
        {
            QSqlDatabase db = QSqlDatabase::database(qtName_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(qtName_);
    };
    try {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), qtName_);
        // Read-write without create: a file removed since the check is never
        // made again, empty.
        db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?mode=rw"));
        // Makes SQLite read the name as a URI; without it, "?mode=rw" would be part of a file
        // name. The full encoding above keeps a "?" or "#" in the path from being read as URI
        // syntax.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        // Thrown with the driver's words alone, because the handler below adds which database
        // failed to open.
        if (!db.open()) throw DatabaseError(databaseErrorText(db.lastError()));
        // Runs while connected_ is still false, so the setup must work on the database it is
        // passed: handle() would throw. A DatabaseError it raises is reported as a failed open,
        // and any other exception passes through unchanged.
        if (sqliteSetup_) sqliteSetup_(db, *this);
    } catch (const DatabaseError& e) {
        forget();
        throw DatabaseError(failureText(Access::Open, e.message()));
    } catch (...) {
        forget();
        throw;
    }
}

std::weak_ptr<QSqlQuery> Connection::keepPrepared(std::unique_ptr<QSqlQuery> statement) {
    return prepared_.emplace_back(std::move(statement));
}

// Does nothing when the statement is already gone, as after close(). The reference must come from
// this connection's keepPrepared(), because the erase relies on finding it in the list.
void Connection::dropPrepared(const std::weak_ptr<QSqlQuery>& statement) {
    const std::shared_ptr<QSqlQuery> kept = statement.lock();
    if (kept) prepared_.erase(std::find(prepared_.begin(), prepared_.end(), kept));
}

QSqlDatabase Connection::connectedHandle() {
    if (!connected_) open();
    return handle();
}

void Connection::close() {
    if (!connected_) return;
    // Cleared first, so a second close() returns at once. The parameters stay, and open() can
    // connect again with them.
    connected_ = false;
    inTransaction_ = false;
    prepared_.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(qtName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(qtName_);
}

Connection& ConnectionRef::get() const {
    // Once the connection is gone its pointer must not be followed, so the message uses the name
    // copied when the reference was made.
    if (!exists())
        throw DatabaseError(
            QStringLiteral("Sem conexão com o banco de dados: a conexão \"%1\" foi liberada (LibExit).").arg(name_));
    return *connection_;
}

}  // namespace ph
