/*
 * Binds the pH report's data sets to their catalogue statements and runs them with the parameters
 * of a run or of one chamber opening. The constructor loads the statement texts and declares
 * parameter types; the open methods then only supply values. The main data set is opened first
 * with the run's selection, and its current row gives the opening for which the readings, totals
 * and lots are opened. Legend rows are written through one insert query that the single and batch
 * methods share, so its parameter values carry over from call to call.
 */
#include "reports/ph_registry/ph_registry_data.h"

#include "platform/data/connection.h"
#include "platform/data/sql_catalogue.h"
#include "reports/ph_registry/report_statements.h"

namespace ph {

namespace {

// Declared parameter types of the report's statements.
void declareReportParams(Query& q, ParamType lineType) {
    q.declareParam(QStringLiteral("SITUACAO"), ParamType::Integer);
    q.declareParam(QStringLiteral("ID_LINHA_PRODUCAO"), lineType);
    q.declareParam(QStringLiteral("DATA_ABATE"), ParamType::Date);
    q.declareParam(QStringLiteral("FILTRARCAMARA"), ParamType::Integer);
    q.declareParam(QStringLiteral("FILTRARPROCEDENCIA"), ParamType::Integer);
    q.declareParam(QStringLiteral("FILTRARLOTE"), ParamType::Integer);
}

void declareOpeningParams(Query& q) {
    q.declareParam(QStringLiteral("SITUACAO"), ParamType::Integer);
    q.declareParam(QStringLiteral("Id_Historico_Abertura_Camara"), ParamType::Float);
    q.declareParam(QStringLiteral("id_camara"), ParamType::Float);
    q.declareParam(QStringLiteral("FILTRARPROCEDENCIA"), ParamType::Integer);
    q.declareParam(QStringLiteral("FILTRARLOTE"), ParamType::Integer);
}

// The values go to the main statement and to the anomalies statement alike, so both must declare
// these same names. A new filter has to be added here and in declareReportParams.
void setReportParams(Query& q, const ReportSelection& s) {
    q.setParam(QStringLiteral("SITUACAO"), s.situacao);
    q.setParam(QStringLiteral("ID_LINHA_PRODUCAO"), s.idLinhaProducao);
    q.setParam(QStringLiteral("DATA_ABATE"), ph::naiveDateTime(s.dataAbate));
    q.setParam(QStringLiteral("FILTRARCAMARA"), s.filtrarCamara);
    q.setParam(QStringLiteral("FILTRARPROCEDENCIA"), s.filtrarProcedencia);
    q.setParam(QStringLiteral("FILTRARLOTE"), s.filtrarLote);
}

// The readings, totals and lots statements share this one parameter set, declared in
// declareOpeningParams. There is no chamber flag among them, because id_camara already names the
// chamber.
void reopen(ClientDataSet& dataSet, const OpeningSelection& o) {
    dataSet.close();
    Query& q = dataSet.query();
    q.setParam(QStringLiteral("SITUACAO"), o.situacao);
    q.setParam(QStringLiteral("Id_Historico_Abertura_Camara"), o.idHistoricoAberturaCamara);
    q.setParam(QStringLiteral("id_camara"), o.idCamara);
    q.setParam(QStringLiteral("FILTRARPROCEDENCIA"), o.filtrarProcedencia);
    q.setParam(QStringLiteral("FILTRARLOTE"), o.filtrarLote);
    dataSet.open();
}

}  // namespace

// The Q_ references point at queries held inside the data sets, so the data sets must be declared
// before them in the class. Copying is disabled in the header, as a copy's references would still
// point into the first object.
PhRegistryData::PhRegistryData(Connection& connection)
    : cds_LinhaProducao(connection),
      cds_Relatorio(connection),
      cds_RelatorioItem(connection),
      CDS_Total(connection),
      CDS_Legenda(connection),
      cds_lotes(connection),
      cdsLegendaAnomalias(connection),
      Q_Anomalias(connection),
      Q_LinhaProducao(cds_LinhaProducao.query()),
      Q_Relatorio(cds_Relatorio.query()),
      Q_RelatorioItem(cds_RelatorioItem.query()),
      Q_Total(CDS_Total.query()),
      Q_Legenda(CDS_Legenda.query()),
      Q_Lotes(cds_lotes.query()),
      qLegendaAnomalias(cdsLegendaAnomalias.query()),
      connection_(connection),
      legendInsert_(connection) {
    // Pairs each query with its catalogue name. Q_Anomalias has no reference member of its own, so
    // its query is taken from the data set.
    const struct {
        Query& query;
        const char* name;
    } statements[] = {
        {Q_LinhaProducao, "Q_LinhaProducao"},
        {Q_Relatorio, "Q_Relatorio"},
        {Q_RelatorioItem, "Q_RelatorioItem"},
        {Q_Total, "Q_Total"},
        {Q_Legenda, "Q_Legenda"},
        {Q_Lotes, "Q_Lotes"},
        {qLegendaAnomalias, "qLegendaAnomalias"},
        {Q_Anomalias.query(), "Q_Anomalias"},
    };
    for (const auto& s : statements) s.query.setSql(statement(s.name));
    // A chamber opening may hold tens of thousands of readings: they are
    // read as its section prints, never all at once.
    cds_RelatorioItem.setUnidirectional(true);

    // Only the declared type of the line id differs between the two statements; setReportParams
    // passes both the same double.
    declareReportParams(Q_Relatorio, ParamType::Float);
    declareReportParams(Q_Anomalias.query(), ParamType::Integer);
    for (Query* q : {&Q_RelatorioItem, &Q_Total, &Q_Lotes}) declareOpeningParams(*q);
    Q_Legenda.declareParam(QStringLiteral("ID_CAMARA"), ParamType::Float);
    Q_Legenda.declareParam(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), ParamType::Float);
    legendInsert_.setSql(statement("inserir_clausula_quantidade"));
    legendInsert_.declareParam(QStringLiteral("CHAVE"), ParamType::Integer);
    legendInsert_.declareParam(QStringLiteral("HABILITACAO"), ParamType::String);
    legendInsert_.declareParam(QStringLiteral("QTDE"), ParamType::Float);
}

// Needs connection_ to be initialised, which holds when the constructor body calls it, since
// members are built before the body runs.
QString PhRegistryData::statement(const char* name) const {
    return sqlText(kReportSubsystem, QString::fromLatin1(name), connection_->engine());
}

void PhRegistryData::openLinhaProducao() {
    cds_LinhaProducao.close();
    cds_LinhaProducao.open();
}

void PhRegistryData::openRelatorio(const ReportSelection& selection) {
    cds_Relatorio.close();
    setReportParams(Q_Relatorio, selection);
    cds_Relatorio.open();
}

void PhRegistryData::openRelatorioItem(const OpeningSelection& opening) { reopen(cds_RelatorioItem, opening); }

void PhRegistryData::openTotal(const OpeningSelection& opening) { reopen(CDS_Total, opening); }

void PhRegistryData::openLotes(const OpeningSelection& opening) { reopen(cds_lotes, opening); }

void PhRegistryData::openAnomalias(const ReportSelection& selection) {
    Q_Anomalias.close();
    setReportParams(Q_Anomalias.query(), selection);
    Q_Anomalias.open();
}

// Takes neither the situation nor the filter flags: the legend statement is given only the chamber
// and its opening.
void PhRegistryData::openLegenda(double idCamara, double idHistoricoAberturaCamara) {
    CDS_Legenda.close();
    Q_Legenda.setParam(QStringLiteral("ID_CAMARA"), idCamara);
    Q_Legenda.setParam(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), idHistoricoAberturaCamara);
    CDS_Legenda.open();
}

void PhRegistryData::openLegendaAnomalias() {
    cdsLegendaAnomalias.close();
    cdsLegendaAnomalias.open();
}

// Reads the row on which cds_Relatorio stands at the moment of the call, so it must be called
// again after moving to another row. The situation and the two flags come from the run, not from
// the row.
OpeningSelection PhRegistryData::currentOpening(const ReportSelection& selection) const {
    OpeningSelection o;
    o.situacao = selection.situacao;
    o.idHistoricoAberturaCamara = cds_Relatorio.value(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).toDouble();
    o.idCamara = cds_Relatorio.value(QStringLiteral("ID_CAMARA")).toDouble();
    o.filtrarProcedencia = selection.filtrarProcedencia;
    o.filtrarLote = selection.filtrarLote;
    return o;
}

// Builds a query of its own for each call, so it leaves the report's data sets as they are.
bool PhRegistryData::printsEmissionDate(double codigoEmpresa) const {
    Query q(*connection_);
    q.setSql(statement("data_emissao_relatorio"));
    q.declareParam(QStringLiteral("CODIGO_EMPRESA"), ParamType::Float);
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    const ResultSet result = q.open();
    const int column = result.fieldIndex(QStringLiteral("DATA_EMISSAO_RELATORIO"));
    // The order of the tests matters: a missing column or an empty result ends the expression
    // before first() and the index are reached. Only the first row counts, and only the value 1
    // gives true; 0 or 2 gives false.
    return column >= 0 && !result.rows.isEmpty() && result.rows.first()[column].toDouble() == 1;
}

// Sets all three parameters each time, so nothing left by an earlier batch reaches the row.
void PhRegistryData::insertLegendRow(qint32 chave, const QString& habilitacao, double qtde) {
    legendInsert_.setParam(QStringLiteral("CHAVE"), chave);
    legendInsert_.setParam(QStringLiteral("HABILITACAO"), habilitacao);
    legendInsert_.setParam(QStringLiteral("QTDE"), qtde);
    legendInsert_.execSql();
}

// The key and quantity are set once on the shared insert query, and only the code varies by row.
// For key 5, quantity 0 and codes A and B, the result is two rows of one value each, A and B,
// while 5 and 0 stay on the query. The rows are therefore to be executed before another call
// changes those parameters.
BatchRows PhRegistryData::legendRows(qint32 chave, const QStringList& codes, double qtde) {
    legendInsert_.setParam(QStringLiteral("CHAVE"), chave);
    legendInsert_.setParam(QStringLiteral("QTDE"), qtde);
    BatchRows rows{{QStringLiteral("HABILITACAO")}, {}};
    rows.rows.reserve(codes.size());
    for (const QString& code : codes) rows.rows.append({Variant(code)});
    return rows;
}

void PhRegistryData::insertLegendRows(qint32 chave, const QStringList& codes, double qtde) {
    // The argument is evaluated before execBatch starts, so the key and quantity are already set
    // when the batch runs.
    legendInsert_.execBatch(legendRows(chave, codes, qtde));
}

void PhRegistryData::insertLegendRowsSkippingRefused(qint32 chave, const QStringList& codes, double qtde) {
    legendInsert_.execBatchSkippingFailures(legendRows(chave, codes, qtde));
}

}  // namespace ph
