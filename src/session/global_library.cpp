/*
 * Holds the library's two database connections and prepares their sessions. The constructor
 * installs the type rules and hooks before anything connects; from then on, opening the main
 * connection runs the session statements, and opening the second one first copies the main one's
 * parameters. Other code reaches the main connection through mainConnection(), which raises an
 * error while no data module exists. The offline flag turns both connection hooks into no-ops.
 */
#include "session/global_library.h"

#include "hostdb/host_database.h"
#include "platform/core/format_settings.h"
#include "platform/data/query.h"
#include "platform/data/sql_catalogue.h"
#include "platform/errors.h"
#include "session/daily_log.h"
#include "session/role_password.h"
#include "session/session_language.h"

namespace {

const QString kSubsystem = QStringLiteral("session");
const QString kDefaultCompany = QStringLiteral("DEFAULT COMPANY");

// Shared by the connect hook and SetEmpresa, so a later change of company runs the same statement
// as the first selection.
void runSetEmpresa(ph::Connection& connection, double company) {
    ph::Query q(connection);
    q.setSql(ph::sqlText(kSubsystem, QStringLiteral("set_empresa"), connection.engine()));
    q.declareParam(QStringLiteral("empresa"), ph::ParamType::Float);
    q.setParam(QStringLiteral("empresa"), company);
    q.execSql();
}

}  // namespace

TGlobal_Library* Global_Library = nullptr;

TGlobal_Library& globalLibrary() {
    if (!Global_Library)
        throw ph::DatabaseError(
            QStringLiteral("Sem conexão com o banco de dados: a biblioteca de relatórios não foi iniciada ou já foi "
                           "liberada (LibExit)."));
    return *Global_Library;
}

ph::Connection& mainConnection() { return globalLibrary().DBXConnection; }

ph::TypeMapping mainConnectionTypeMapping() {
    using ph::DataType;
    // Each rule gives a source type, a precision range, a scale range and the type delivered. A
    // BCD column of precision 4 and scale 0 arrives as Int16, whose limit of 32767 holds any 4
    // digits. The BCD rules stop at precision 8 and cover scale 0 only.
    return ph::TypeMapping({
        {DataType::FmtBCD, 0, 38, 1, 38, DataType::Double},
        {DataType::BCD, 0, 2, 0, 0, DataType::SByte},
        {DataType::BCD, 3, 4, 0, 0, DataType::Int16},
        {DataType::BCD, 5, 8, 0, 0, DataType::Int32},
        {DataType::DateTime, -1, -1, -1, -1, DataType::DateTimeStamp},
    });
}

double companyFromParameter(const QString& text) {
    double value = 0;
    // The process's decimal separator decides what counts as a number, so the same text may give 0
    // under other settings.
    return ph::FormatSettings::process().tryStrToFloat(text, value) ? value : 0;
}

TGlobal_Library::TGlobal_Library(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("Global_Library"));
    DBXConnection.setTypeMapping(mainConnectionTypeMapping());
    // Capturing this is sound because the connections are members and cannot outlive the module.
    DBXConnection.afterConnect = [this](ph::Connection& c) { DBXConnectionAfterConnect(c); };
    SQLconectionThreads.beforeConnect = [this](ph::Connection& c) { SQLconectionThreadsBeforeConnect(c); };
    const auto hostSession = [](QSqlDatabase& db, const ph::Connection& c) {
        ph::hostdb::openSession(db, c.userName(), c.password());
    };
    DBXConnection.setSqliteSetup(hostSession);
    SQLconectionThreads.setSqliteSetup(hostSession);
    FormCreate(this);
}

TGlobal_Library::~TGlobal_Library() = default;

void TGlobal_Library::FormCreate(QObject*) { SQLconectionThreads.close(); }

void TGlobal_Library::DBXConnectionAfterConnect(ph::Connection& Sender) {
    if (FePDVOFFLine) return;
    const ph::Engine engine = Sender.engine();
    // Read before any statement is sent, so a missing setting stops the set-up with the session
    // untouched.
    const QString password = ph::session::rolePassword();
    ph::Query q(Sender);
    // The password is spliced into the text because the role statement takes no bound value;
    // rolePassword() checks its form.
    q.setSql(ph::sqlText(kSubsystem, QStringLiteral("set_role"), engine).arg(password));
    q.execSql();
    q.setSql(ph::sqlText(kSubsystem, QStringLiteral("set_nls_parameters"), engine));
    q.execSql();
    runSetEmpresa(Sender, companyFromParameter(Sender.param(kDefaultCompany)));
    ph::session::checkSessionLanguage(Sender);
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect(ph::Connection& Sender) {
    if (FePDVOFFLine) return;
    // Copied at each connect, so changes to the main parameters are picked up. EnableBCD must come
    // after, as replacing the parameters would discard it.
    Sender.replaceParams(DBXConnection.params());
    Sender.setParam(QStringLiteral("EnableBCD"), QStringLiteral("False"));
}

void TGlobal_Library::SetEmpresa(double codigo_empresa) { runSetEmpresa(DBXConnection, codigo_empresa); }

void TGlobal_Library::SaveLog(const QString& msg, const QString& Nome) { ph::session::saveLog(msg, Nome); }
