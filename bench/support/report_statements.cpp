#include "support/report_statements.h"

#include "reports/ph_registry/anomaly_codes.h"
#include "session/server_routines.h"

#include <cstdio>

namespace ph::bench {

namespace {

qint64 rowsOf(const ClientDataSet& ds) { return ds.recordCount(); }

void buildLegendRows(PhRegistryData& data, const ReportSelection& selection, Tallies& tallies) {
    for (qint32 key : {5, 6}) tallies.run("LimpaClausulaIn (legendas)", [&] { LimpaClausulaIn(key); return 0; });
    tallies.run("Q_Anomalias", [&] { data.openAnomalias(selection); return rowsOf(data.Q_Anomalias); });
    ClientDataSet& anomalies = data.Q_Anomalias;
    for (anomalies.first(); !anomalies.eof(); anomalies.next()) {
        const QString sigla = anomalies.value(QStringLiteral("SIGLA")).toString();
        tallies.run("INSERT chave 5", [&] { data.insertLegendRow(5, sigla, 1.0); return 0; });
        const Variant codes = anomalies.value(QStringLiteral("ANOMALIAS"));
        if (codes.isNull()) continue;
        for (const QString& code : splitAnomalyCodes(codes.toString()))
            tallies.run("INSERT chave 6", [&] { data.insertLegendRow(6, code, 1.0); return 0; });
    }
}

}  // namespace

void Tallies::add(const char* kind, qint64 rows, qint64 nanoseconds) {
    Tally& t = tallies_[kind];
    t.nanoseconds += nanoseconds;
    ++t.statements;
    t.rows += rows;
    order_.try_emplace(kind, int(order_.size()));
}

void Tallies::print() const {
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

void runReportStatements(PhRegistryData& data, const ReportSelection& selection, LegendRows legendRows,
                         Tallies& tallies) {
    for (qint32 key : {2, 4, 3}) tallies.run("LimpaClausulaIn (filtros)", [&] { LimpaClausulaIn(key); return 0; });
    tallies.run("Q_Relatorio", [&] { data.openRelatorio(selection); return rowsOf(data.cds_Relatorio); });
    if (legendRows == LegendRows::OncePerRun) buildLegendRows(data, selection, tallies);

    ClientDataSet& main = data.cds_Relatorio;
    for (main.first(); !main.eof();) {
        const OpeningSelection chamber = data.currentOpening(selection);
        tallies.run("Q_Lotes", [&] { data.openLotes(chamber); return rowsOf(data.cds_lotes); });
        OpeningSelection opening = chamber;
        while (!main.eof() && opening.idCamara == chamber.idCamara) {
            tallies.run("Q_RelatorioItem", [&] { data.openRelatorioItem(opening); return rowsOf(data.cds_RelatorioItem); });
            tallies.run("Q_Total", [&] { data.openTotal(opening); return rowsOf(data.CDS_Total); });
            main.next();
            if (!main.eof()) opening = data.currentOpening(selection);
        }
        if (legendRows == LegendRows::AtEveryFooter) buildLegendRows(data, selection, tallies);
        tallies.run("Q_Legenda", [&] {
            data.openLegenda(chamber.idCamara, chamber.idHistoricoAberturaCamara);
            return rowsOf(data.CDS_Legenda);
        });
    }
    tallies.run("qLegendaAnomalias", [&] { data.openLegendaAnomalias(); return rowsOf(data.cdsLegendaAnomalias); });
}

}  // namespace ph::bench
