/*
 * Writes a generated day into a temporary SQLite file and opens the library's data module on it.
 * The options have to be added to the parser before it processes the command line, because the
 * constructor reads their values from it. The line and date handed out as the selection are those
 * the written day is built around.
 */
#include "support/heavy_day.h"

#include "hostdb/demo_plant.h"
#include "session/role_password.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <cstdio>

namespace ph::bench {

namespace {

const QString kChambers = QStringLiteral("chambers");
const QString kReadings = QStringLiteral("readings");
const QString kSeed = QStringLiteral("seed");

void writeDay(const QString& path, const hostdb::DemoPlantOptions& options) {
    const QString name = QStringLiteral("bench-writer");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        hostdb::writeDemoPlant(db, options);
        db.close();
    }
    // Qt wants no QSqlDatabase object left on a connection when it is removed, which is why the
    // block above ends the life of db first.
    QSqlDatabase::removeDatabase(name);
}

}  // namespace

void HeavyDay::addOptions(QCommandLineParser& parser) {
    parser.addOptions({{kChambers, QStringLiteral("Câmaras do dia."), QStringLiteral("N"), QStringLiteral("24")},
                       {kReadings, QStringLiteral("Leituras do dia."), QStringLiteral("N"), QStringLiteral("6400")},
                       {kSeed, QStringLiteral("Semente."), QStringLiteral("N"), QStringLiteral("20261215")}});
}

HeavyDay::HeavyDay(const QCommandLineParser& parser) {
    // The benchmark's own throw-away database has a role password of its own.
    if (qEnvironmentVariableIsEmpty(session::kRolePasswordVariable))
        qputenv(session::kRolePasswordVariable, "BENCHROLE");
    hostdb::DemoPlantOptions options;
    // Text that is not a number becomes 0 here, and likewise for the chambers and readings below.
    options.seed = parser.value(kSeed).toUInt();
    options.password = QStringLiteral("bench");
    // Asked for only after the variable has been given its default, so the database is written
    // with the role password the session code reports.
    options.rolePassword = session::rolePassword();
    options.chambers = parser.value(kChambers).toInt();
    options.readings = parser.value(kReadings).toInt();
    day_ = options.slaughterDate;

    // The file goes when dir_ is destroyed. dir_ is declared before module_, so the module is
    // destroyed first and does not outlive its database file.
    const QString path = dir_.filePath(QStringLiteral("heavy-day.sqlite"));
    QElapsedTimer timer;
    timer.start();
    writeDay(path, options);
    std::printf("Dia pesado: %d câmaras, %d leituras de pH na linha %d em %s (banco escrito em %.0f ms)\n\n",
                options.chambers, options.readings, hostdb::kDemoMainLine,
                qPrintable(day_.toString(QStringLiteral("dd/MM/yyyy"))), timer.nsecsElapsed() / 1e6);

    Connection& db = module_.DBXConnection;
    // The writer has closed its own connection by now; this one is configured in full before it is
    // opened.
    db.setDatabase(QStringLiteral("sqlite:") + path);
    db.setUserName(options.user);
    db.setPassword(options.password);
    db.setParam(QStringLiteral("DEFAULT COMPANY"), QString::number(hostdb::kDemoMainCompany));
    db.open();
}

ReportSelection HeavyDay::selection() const {
    ReportSelection selection;
    selection.idLinhaProducao = hostdb::kDemoMainLine;
    selection.dataAbate = day_;
    return selection;
}

}  // namespace ph::bench
