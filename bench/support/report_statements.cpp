/*
 * Replays the statements of a report run and adds up executions, rows and time under a label for
 * each kind. The walk follows the main data set, whose current row supplies the chamber and
 * opening for the detail statements, so its position must only move once an opening is finished.
 * The legend rows have to be in the scratch table before the first pH legend is opened.
 */
#include "support/report_statements.h"

#include "reports/ph_registry/anomaly_codes.h"
#include "session/server_routines.h"

#include <cstdio>
#include <utility>

namespace ph::bench {

namespace {

// The rows read to the end, as the report reads them.
qint64 rowsOf(ClientDataSet& ds) {
    // A unidirectional set is counted by walking it, which leaves it at its end and puts the
    // fetching inside the measured time.
    if (!ds.unidirectional()) return ds.recordCount();
    qint64 rows = 0;
    for (; !ds.eof(); ds.next()) ++rows;
    return rows;
}

// The legend rows of the whole selection, each key's as one batch.
void buildLegendRows(PhRegistryData& data, const ReportSelection& selection, Tallies& tallies) {
    // Clears both keys before the batches below fill them, so that rows of an earlier run do not
    // mix in. The 0 returned counts an execution that read no rows.
    for (qint32 key : {5, 6})
        tallies.run("LimpaClausulaIn (legendas)", [&] {
            LimpaClausulaIn(key);
            return 0;
        });
    tallies.run("Q_Anomalias", [&] {
        data.openAnomalias(selection);
        return rowsOf(data.Q_Anomalias);
    });
    QStringList siglas;
    QStringList codes;
    ClientDataSet& anomalies = data.Q_Anomalias;
    // Goes back to the start, as the counting may have left the set at its end. This pass lies
    // outside the tallies, so collecting the lists adds no time to a statement.
    for (anomalies.first(); !anomalies.eof(); anomalies.next()) {
        siglas << anomalies.value(QStringLiteral("SIGLA")).toString();
        const Variant list = anomalies.value(QStringLiteral("ANOMALIAS"));
        if (!list.isNull()) codes << splitAnomalyCodes(list.toString());
    }
    tallies.run("INSERT chave 5 (lote)", [&] {
        data.insertLegendRows(5, siglas, 1.0);
        return 0;
    });
    tallies.run("INSERT chave 6 (lote)", [&] {
        data.insertLegendRowsSkippingRefused(6, codes, 1.0);
        return 0;
    });
}

}  // namespace

void Tallies::add(const char* kind, qint64 rows, qint64 nanoseconds) {
    Tally& t = tallies_[kind];
    t.nanoseconds += nanoseconds;
    ++t.statements;
    t.rows += rows;
    // Keeps the position of the first run: the first kind gets 0, the second 1, and a repeated
    // kind changes nothing.
    order_.try_emplace(kind, int(order_.size()));
}

void Tallies::print() const {
    std::map<int, std::string> byOrder;
    for (const auto& [kind, position] : order_) byOrder[position] = kind;
    std::printf("%-30s %10s %10s %12s %14s\n", "instrução", "execuções", "linhas", "total (ms)", "média (ms)");
    Tally total;
    for (const auto& [position, kind] : byOrder) {
        const Tally& t = tallies_.at(kind);
        // The division holds because a tally exists only once a statement was added: 3 ms over 4
        // executions print as 0.750.
        std::printf("%-30s %10d %10lld %12.1f %14.3f\n", kind.c_str(), t.statements, t.rows, t.nanoseconds / 1e6,
                    t.nanoseconds / 1e6 / t.statements);
        total.statements += t.statements;
        total.rows += t.rows;
        total.nanoseconds += t.nanoseconds;
    }
    std::printf("%-30s %10d %10lld %12.1f\n", "total", total.statements, total.rows, total.nanoseconds / 1e6);
}

void runReportStatements(PhRegistryData& data, const ReportSelection& selection, Tallies& tallies) {
    for (qint32 key : {2, 4, 3})
        tallies.run("LimpaClausulaIn (filtros)", [&] {
            LimpaClausulaIn(key);
            return 0;
        });
    tallies.run("Q_Relatorio", [&] {
        data.openRelatorio(selection);
        return rowsOf(data.cds_Relatorio);
    });

    ClientDataSet& main = data.cds_Relatorio;
    bool legendRowsBuilt = false;
    // The loop has no step of its own; the inner loop moves the main data set on. An empty set
    // skips everything per chamber.
    for (main.first(); !main.eof();) {
        const OpeningSelection chamber = data.currentOpening(selection);
        tallies.run("Q_Lotes", [&] {
            data.openLotes(chamber);
            return rowsOf(data.cds_lotes);
        });
        OpeningSelection opening = chamber;
        // Groups neighbouring rows, so the openings of a chamber must come together: chambers 7,
        // 7, 9 make two rounds. The first test always holds, so each round advances at least one
        // row.
        while (!main.eof() && opening.idCamara == chamber.idCamara) {
            tallies.run("Q_RelatorioItem", [&] {
                data.openRelatorioItem(opening);
                return rowsOf(data.cds_RelatorioItem);
            });
            tallies.run("Q_Total", [&] {
                data.openTotal(opening);
                return rowsOf(data.CDS_Total);
            });
            main.next();
            if (!main.eof()) opening = data.currentOpening(selection);
        }
        // The exchange returns the old value, so the legend rows are built only at the end of the
        // first chamber.
        if (!std::exchange(legendRowsBuilt, true)) buildLegendRows(data, selection, tallies);
        tallies.run("Q_Legenda", [&] {
            // Uses the opening saved at the start of the chamber, because the main data set
            // already stands on the next chamber or at its end.
            data.openLegenda(chamber.idCamara, chamber.idHistoricoAberturaCamara);
            return rowsOf(data.CDS_Legenda);
        });
    }
    tallies.run("qLegendaAnomalias", [&] {
        data.openLegendaAnomalias();
        return rowsOf(data.cdsLegendaAnomalias);
    });
}

}  // namespace ph::bench
