// The statements of one run of the pH registry report on a heavy slaughter
// day of the embedded database, in the order the report runs them: the
// filter lists, the main data set, then per chamber the lots, per opening the
// readings and the totals, per chamber footer the legend rows rebuilt from
// the anomalies of the whole selection and the pH legend, and at the end the
// reason legend. Prints the statements run, the rows read and the time per
// statement kind.
//   report_queries_bench [--chambers N] [--readings N] [--seed N]
#include "hostdb/demo_plant.h"
#include "platform/data/connection.h"
#include "platform/ui/format_settings.h"
#include "reports/ph_registry/ph_registry_data.h"
#include "session/global_library.h"
#include "session/role_password.h"
#include "session/server_routines.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Statements, rows and time of one kind of statement.
struct Tally {
    int statements = 0;
    qint64 rows = 0;
    qint64 nanoseconds = 0;
};

class Tallies {
public:
    // Runs one statement and counts it with the rows it read.
    template <typename Run>
    void run(const char* kind, Run statement) {
        QElapsedTimer timer;
        timer.start();
        const qint64 rows = statement();
        Tally& t = tallies_[kind];
        t.nanoseconds += timer.nsecsElapsed();
        ++t.statements;
        t.rows += rows;
        order_.try_emplace(kind, int(order_.size()));
    }

    void print() const {
        std::map<int, std::string> byOrder;
        for (const auto& [kind, position] : order_) byOrder[position] = kind;
        std::printf("%-30s %10s %10s %12s %14s\n", "instrução", "execuções", "linhas", "total (ms)", "média (ms)");
        Tally total;
        for (const auto& [position, kind] : byOrder) {
            const Tally& t = tallies_.at(kind);
            std::printf("%-30s %10d %10lld %12.1f %14.3f\n", kind.c_str(), t.statements, t.rows, t.nanoseconds / 1e6,
                        t.nanoseconds / 1e6 / t.statements);
            total.statements += t.statements;
            total.rows += t.rows;
            total.nanoseconds += t.nanoseconds;
        }
        std::printf("%-30s %10d %10lld %12.1f\n", "total", total.statements, total.rows, total.nanoseconds / 1e6);
    }

private:
    std::map<std::string, Tally> tallies_;
    std::map<std::string, int> order_;
};

qint64 rowsOf(const ph::ClientDataSet& ds) { return ds.recordCount(); }

// Makes a data module the library's for as long as it lives.
class LibraryScope {
public:
    explicit LibraryScope(TGlobal_Library& module) { Global_Library = &module; }
    ~LibraryScope() { Global_Library = nullptr; }
    LibraryScope(const LibraryScope&) = delete;
    LibraryScope& operator=(const LibraryScope&) = delete;
};

// One report run, statement by statement, as the report window and its band
// handlers issue them.
void runReport(ph::PhRegistryData& data, const ph::ReportSelection& selection, Tallies& tallies) {
    for (qint32 key : {2, 4, 3}) tallies.run("LimpaClausulaIn (filtros)", [&] { LimpaClausulaIn(key); return 0; });
    tallies.run("Q_Relatorio", [&] { data.openRelatorio(selection); return rowsOf(data.cds_Relatorio); });

    ph::ClientDataSet& main = data.cds_Relatorio;
    for (main.first(); !main.eof();) {
        const ph::OpeningSelection chamber = data.currentOpening(selection);
        tallies.run("Q_Lotes", [&] { data.openLotes(chamber); return rowsOf(data.cds_lotes); });
        ph::OpeningSelection opening = chamber;
        while (!main.eof() && opening.idCamara == chamber.idCamara) {
            tallies.run("Q_RelatorioItem", [&] { data.openRelatorioItem(opening); return rowsOf(data.cds_RelatorioItem); });
            tallies.run("Q_Total", [&] { data.openTotal(opening); return rowsOf(data.CDS_Total); });
            main.next();
            if (!main.eof()) opening = data.currentOpening(selection);
        }
        // The chamber footer: the legend rows of the whole selection, then the pH legend.
        for (qint32 key : {5, 6}) tallies.run("LimpaClausulaIn (legendas)", [&] { LimpaClausulaIn(key); return 0; });
        tallies.run("Q_Anomalias", [&] { data.openAnomalias(selection); return rowsOf(data.Q_Anomalias); });
        ph::ClientDataSet& anomalies = data.Q_Anomalias;
        for (anomalies.first(); !anomalies.eof(); anomalies.next()) {
            const QString sigla = anomalies.value(QStringLiteral("SIGLA")).toString();
            tallies.run("INSERT chave 5", [&] { data.insertLegendRow(5, sigla, 1.0); return 0; });
            const ph::Variant codes = anomalies.value(QStringLiteral("ANOMALIAS"));
            if (codes.isNull()) continue;
            for (const QString& code : codes.toString().split(QLatin1Char(',')))
                tallies.run("INSERT chave 6", [&] { data.insertLegendRow(6, code.trimmed(), 1.0); return 0; });
        }
        tallies.run("Q_Legenda", [&] {
            data.openLegenda(chamber.idCamara, chamber.idHistoricoAberturaCamara);
            return rowsOf(data.CDS_Legenda);
        });
    }
    tallies.run("qLegendaAnomalias", [&] { data.openLegendaAnomalias(); return rowsOf(data.cdsLegendaAnomalias); });
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The benchmark's own throw-away database has a role password of its own.
    if (qEnvironmentVariableIsEmpty(ph::session::kRolePasswordVariable))
        qputenv(ph::session::kRolePasswordVariable, "BENCHROLE");
    QApplication app(argc, argv);
    ph::FormatSettings::process() = ph::FormatSettings::brazilian();

    QCommandLineParser parser;
    const QCommandLineOption chambers(QStringLiteral("chambers"), QStringLiteral("Câmaras do dia."), QStringLiteral("N"),
                                      QStringLiteral("24"));
    const QCommandLineOption readings(QStringLiteral("readings"), QStringLiteral("Leituras do dia."), QStringLiteral("N"),
                                      QStringLiteral("6400"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Semente."), QStringLiteral("N"),
                                  QStringLiteral("20261215"));
    parser.addOptions({chambers, readings, seed});
    parser.process(app);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("heavy-day.sqlite"));
    ph::hostdb::DemoPlantOptions options;
    options.seed = parser.value(seed).toUInt();
    options.password = QStringLiteral("bench");
    options.rolePassword = ph::session::rolePassword();
    options.chambers = parser.value(chambers).toInt();
    options.readings = parser.value(readings).toInt();
    try {
        QElapsedTimer timer;
        timer.start();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-writer"));
            db.setDatabaseName(path);
            db.open();
            ph::hostdb::writeDemoPlant(db, options);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-writer"));
        std::printf("Dia pesado: %d câmaras, %d leituras de pH na linha %d em %s (banco escrito em %.0f ms)\n\n",
                    options.chambers, options.readings, ph::hostdb::kDemoMainLine,
                    qPrintable(options.slaughterDate.toString(QStringLiteral("dd/MM/yyyy"))), timer.nsecsElapsed() / 1e6);

        TGlobal_Library module(nullptr);
        const LibraryScope scope(module);
        module.DBXConnection.setDatabase(QStringLiteral("sqlite:") + path);
        module.DBXConnection.setUserName(options.user);
        module.DBXConnection.setPassword(options.password);
        module.DBXConnection.setParam(QStringLiteral("DEFAULT COMPANY"), QString::number(ph::hostdb::kDemoMainCompany));
        module.DBXConnection.open();

        ph::PhRegistryData data(module.DBXConnection);
        ph::ReportSelection selection;
        selection.idLinhaProducao = ph::hostdb::kDemoMainLine;
        selection.dataAbate = options.slaughterDate;
        Tallies tallies;
        timer.restart();
        runReport(data, selection, tallies);
        const double wall = timer.nsecsElapsed() / 1e6;
        tallies.print();
        std::printf("\nUma execução do relatório: %.1f ms\n", wall);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Erro: %s\n", e.what());
        return 1;
    }
    return 0;
}
