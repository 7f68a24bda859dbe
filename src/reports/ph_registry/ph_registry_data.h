#pragma once

#include "platform/data/client_data_set.h"

#include <QDate>

namespace ph {

// What the user chose for a report run: the main data set and
// Q_Anomalias are opened with it.
struct ReportSelection {
    int situacao = 2;  // 0 "Conforme", 1 "Não Conforme", 2 "Todas"
    double idLinhaProducao = 0;
    QDate dataAbate;
    qint16 filtrarCamara = 0;  // 1: only the chambers under scratch key 2
    qint16 filtrarProcedencia = 0;  // 1: only the qualifications under key 3
    qint16 filtrarLote = 0;  // 1: only the lots under key 4
};

// Lines of different companies may share a description: a list of lines
// shows the company beside a repeated one.
inline const QString kLineDetailField = QStringLiteral("CODIGO_EMPRESA");
inline const QString kLineDetailCaption = QStringLiteral("empresa");

// One chamber opening of the main data set, with the situation and the
// filter flags of the run: the detail data sets are opened with it.
struct OpeningSelection {
    int situacao = 2;
    double idHistoricoAberturaCamara = 0;
    double idCamara = 0;
    qint16 filtrarProcedencia = 0;
    qint16 filtrarLote = 0;
};

// The data sets of the pH registry report, each with its statement from the
// report's catalogue in the dialect of the connection, and the operations
// that open them. Each open closes the data set, sets its parameters and
// opens it again; a run of the report owns one of these.
class PhRegistryData {
public:
    explicit PhRegistryData(Connection& connection);
    PhRegistryData(const PhRegistryData&) = delete;
    PhRegistryData& operator=(const PhRegistryData&) = delete;

    ClientDataSet cds_LinhaProducao;
    ClientDataSet cds_Relatorio;
    ClientDataSet cds_RelatorioItem;
    ClientDataSet CDS_Total;
    ClientDataSet CDS_Legenda;
    ClientDataSet cds_lotes;
    ClientDataSet cdsLegendaAnomalias;
    // Read row by row by the legend builder; it has no grid or pipeline.
    ClientDataSet Q_Anomalias;

    // The statements behind the data sets, under the system's names.
    Query& Q_LinhaProducao;
    Query& Q_Relatorio;
    Query& Q_RelatorioItem;
    Query& Q_Total;
    Query& Q_Legenda;
    Query& Q_Lotes;
    Query& qLegendaAnomalias;

    void openLinhaProducao();
    void openRelatorio(const ReportSelection& selection);
    void openRelatorioItem(const OpeningSelection& opening);
    void openTotal(const OpeningSelection& opening);
    void openLotes(const OpeningSelection& opening);
    void openAnomalias(const ReportSelection& selection);
    void openLegenda(double idCamara, double idHistoricoAberturaCamara);
    void openLegendaAnomalias();

    // The opening on which cds_Relatorio stands, with the run's situation and flags.
    OpeningSelection currentOpening(const ReportSelection& selection) const;

    // Whether the company wants the emission date printed: its parameter
    // DATA_EMISSAO_RELATORIO is 1 (null or no parameter row reads as 0).
    bool printsEmissionDate(double codigoEmpresa) const;

    // Writes one legend row (a code and a quantity under a scratch key).
    void insertLegendRow(qint32 chave, const QString& habilitacao, double qtde);
    // Writes a legend row per code, in order, as one batch in a transaction
    // of its own (on Oracle one array execution, one round trip): all of
    // them or, raising the database's error, none.
    void insertLegendRows(qint32 chave, const QStringList& codes, double qtde);
    // As insertLegendRows, except that a code the database refuses is left
    // out and the others are written.
    void insertLegendRowsSkippingRefused(qint32 chave, const QStringList& codes, double qtde);

private:
    QString statement(const char* name) const;
    BatchRows legendRows(qint32 chave, const QStringList& codes, double qtde);

    ConnectionRef connection_;
    // Kept prepared from one legend row to the next.
    Query legendInsert_;
};

}  // namespace ph
