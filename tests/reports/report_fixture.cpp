/*
 * Seeds a database with slaughter lines, lots, chambers and carcasses by building SQL text, and
 * points the code under test at it. SetUp inserts the base rows, then configures the module's
 * connection, installs the module as Global_Library and builds the data object on that connection;
 * TearDown undoes the last two. The row helpers take their ids from the caller, so rows that refer
 * to each other match only if the caller passes the same numbers. The remaining methods build
 * selections with fixed defaults or read results back as plain counts and strings.
 */
#include "report_fixture.h"

#include "platform/data/query.h"
#include "session/server_routines.h"

namespace ph::test {

namespace {

// Zero is a value and gives 0; only an empty optional gives the bare word NULL, so the placeholder
// it fills must not stand in quotes.
QString sqlValue(const std::optional<int>& v) { return v ? QString::number(*v) : QStringLiteral("NULL"); }

// Returns the literal with its quotes, so placeholders for it are left unquoted. Inner quotes are
// doubled: d'Oeste becomes 'd''Oeste'. An empty string becomes '' and not NULL. The copy is needed
// because replace changes the string it is called on.
QString sqlText(const QString& s) {
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

}  // namespace

void ReportFixture::SetUp() {
    exec(
        QStringLiteral("INSERT INTO PARAMETROS VALUES "
                       "(1, 'Leitura no contrafilé após 24 h de resfriamento.', 1, 1),"
                       "(2, NULL, 0, NULL)"));
    exec(
        QStringLiteral("INSERT INTO LINHA_PRODUCAO VALUES "
                       "(10, 1, 'Abate Bovinos', 1, 'M', '2583', 'Barretos - SP'),"
                       "(11, 1, 'Abate Bovinos - Linha 2', 1, 'M', NULL, NULL),"
                       "(12, 1, 'Desossa', 1, 'D', NULL, NULL),"
                       "(13, 1, 'Abate Antigo', 0, 'M', NULL, NULL),"
                       "(20, 2, 'Abate Filial', 1, 'M', '5678', NULL)"));
    exec(
        QStringLiteral("INSERT INTO TIPIFICACAO_GADO VALUES "
                       "(1, 'Macho castrado', 0, NULL), (2, 'Condenado', 1, 'Condenação total - tuberculose')"));
    // The four numbers cover a full set (1 and 5), either half of each pair missing (2 and 3) and
    // none at all (4).
    exec(
        QStringLiteral("INSERT INTO DESTINO_ABATE VALUES "
                       "(1, 'HIL', 'Cota Hilton', 'A', 5.4, 5.8, 5.4, 5.9, 'P', 1, 1),"
                       "(2, 'CHN', 'China', 'B', NULL, 6, NULL, 6.1, 'P', 1, 2),"
                       "(3, 'CHL', 'Chile', 'C', 5.5, NULL, 5.6, NULL, 'P', 1, 3),"
                       "(4, 'MI', 'Mercado Interno', 'D', NULL, NULL, NULL, NULL, 'P', 1, 4),"
                       "(5, 'LG', 'Lista Geral', NULL, 5.4, 6.5, 5.4, 6.5, 'P', 1, 5)"));
    exec(
        QStringLiteral("INSERT INTO MOTIVO_DESCLASSIFICACAO VALUES "
                       "('01', 'pH acima do limite'), ('07', 'Contusão grau 2'), ('12', 'Hematoma')"));
    exec(QStringLiteral("INSERT INTO ENTIDADE VALUES (500, 5001, 'Marcos Antônio da Silva')"));
    exec(QStringLiteral("INSERT INTO ORDEM_COMPRA_GADO VALUES (1, 1)"));

    db.configure(module.DBXConnection);
    module.DBXConnection.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
    // The previous pointer is kept so that TearDown can put it back; otherwise the global would
    // still point at this fixture's module after the test.
    savedLibrary_ = Global_Library;
    Global_Library = &module;
    data = std::make_unique<PhRegistryData>(module.DBXConnection);
}

void ReportFixture::TearDown() {
    // The data object was built on the module's connection, so it goes first, while the module is
    // still the installed library.
    data.reset();
    Global_Library = savedLibrary_;
}

void ReportFixture::chamber(int id, int codigo, int numero, const QString& descricao, int ativo, const char* tipo) {
    exec(QStringLiteral("INSERT INTO CAMARA VALUES (%1, %2, %3, %4, %5, '%6')")
             .arg(id)
             .arg(codigo)
             .arg(numero)
             .arg(sqlText(descricao))
             .arg(ativo)
             .arg(QLatin1String(tipo)));
}

void ReportFixture::opening(int id, int chamber, int maturacao, std::optional<int> employee, const QString& abertura,
                            const QString& fechamento, int line) {
    // %5 and %6 each occur twice and arg replaces every occurrence, so the two times fill two
    // pairs of columns. The three-argument call substitutes %4 to %6 in one pass, so a marker
    // inside one text is not filled by the next.
    exec(QStringLiteral("INSERT INTO HISTORICO_ABERTURA_CAMARA VALUES "
                        "(%1, %2, %3, '%4 00:00:00', %5, %6, %5, %6, %7, %8)")
             .arg(id)
             .arg(chamber)
             .arg(line)
             .arg(slaughterDay.toString(Qt::ISODate), sqlText(abertura), sqlText(fechamento))
             .arg(maturacao)
             .arg(sqlValue(employee)));
}

void ReportFixture::lot(int id, int sequencia, int destino) {
    exec(QStringLiteral("INSERT INTO LOTE_ABATE VALUES (%1, %2, '%3 00:00:00', 1, %4, NULL, NULL)")
             .arg(id)
             .arg(sequencia)
             .arg(slaughterDay.toString(Qt::ISODate))
             .arg(destino));
}

void ReportFixture::carcass(const Carcass& c) {
    QString dia = QStringLiteral("NULL");
    // The DIA row reuses the carcass id as its key: carcass 1 with number 0012 gives DIA (1,
    // '0012') and a reference to 1. Without a number no DIA row is made and the reference is NULL.
    if (c.numeroDia) {
        exec(QStringLiteral("INSERT INTO DIA VALUES (%1, %2)").arg(c.id).arg(sqlText(*c.numeroDia)));
        dia = QString::number(c.id);
    }
    exec(QStringLiteral("INSERT INTO REGISTRO_ABATE VALUES (%1, 1, %2, %3, %4, %5, '%6', %7, %8, %9)")
             .arg(c.id)
             .arg(c.lot)
             .arg(c.sequencia)
             .arg(sqlText(c.brinco), dia, c.resultado, sqlValue(c.procedenciaPh), sqlValue(c.procedenciaFinal))
             .arg(c.tipificacao));
    int band = 1;
    // Half a is stored as band 1 and half b as band 2. nextItem_ runs on across calls, so item ids
    // do not repeat between carcasses.
    for (const HalfCarcass* h : {&c.a, &c.b}) {
        exec(QStringLiteral("INSERT INTO HISTORICO_ABERTURA_CAMARA_ITEM VALUES (%1, %2, %3, %4, %5, '%6', %7)")
                 .arg(nextItem_++)
                 .arg(c.opening)
                 .arg(c.id)
                 .arg(band++)
                 .arg(h->ph)
                 .arg(h->resultado)
                 .arg(h->destino));
    }
}

void ReportFixture::conformsTo(int record, const char* band, int destino) {
    exec(QStringLiteral("INSERT INTO REGISTRO_ABATE_DESTINO VALUES (%1, '%2', %3)")
             .arg(record)
             .arg(QLatin1String(band))
             .arg(destino));
}

// The table holds the point before the band, the reverse of the parameter order. The code goes
// through sqlText, while point and band are quoted in the statement and must contain no quotes.
void ReportFixture::anomaly(int record, const char* band, const QString& code, const char* point) {
    exec(QStringLiteral("INSERT INTO HISTORICO_ANOMALIA VALUES (%1, %2, '%3', '%4', %5)")
             .arg(nextAnomaly_++)
             .arg(record)
             .arg(QLatin1String(point), QLatin1String(band), sqlText(code)));
}

// The lookup rows come first because both carcasses refer to opening 101 and to lots 70 and 30,
// which lookupRows creates.
void ReportFixture::reportDayRows() {
    lookupRows();
    carcass({.id = 1, .opening = 101, .lot = 70, .sequencia = 12, .numeroDia = QStringLiteral("0012")});
    carcass({.id = 2,
             .opening = 101,
             .lot = 30,
             .sequencia = 13,
             .resultado = QStringLiteral("DC"),
             .a = {6.2, "DC", 2},
             .b = {6.3, "DC", 2}});
}

// The column name is spliced in as SQL, so it may be an expression too. Sorting by ROWID gives the
// rows a fixed order that tests can compare.
QStringList ReportFixture::scratchRows(qint32 key, const QString& column) {
    Query q(module.DBXConnection);
    q.setSql(QStringLiteral("SELECT %1 FROM CLAUSULA_IN WHERE CHAVE = %2 ORDER BY ROWID").arg(column).arg(key));
    QStringList rows;
    for (const auto& row : q.open().rows) rows << row[0].toString();
    return rows;
}

void ReportFixture::lookupRows() {
    exec(
        QStringLiteral("INSERT INTO DESTINO_ABATE VALUES "
                       "(6, 'GRX', 'Graxaria', NULL, NULL, NULL, NULL, NULL, 'G', 1, 0),"
                       "(7, 'EUA', 'Estados Unidos', 'A', 5.4, 5.8, 5.4, 5.8, 'P', 0, 6)"));
    exec(QStringLiteral("INSERT INTO ENTIDADE VALUES (600, 6001, 'José Carlos Mendonça')"));
    exec(QStringLiteral("INSERT INTO PROPRIEDADE_RURAL VALUES (1, 'Fazenda Santa Helena', 'Colina', 'SP')"));
    exec(QStringLiteral("INSERT INTO ORDEM_COMPRA_GADO VALUES (2, 2)"));
    // Lots 90 and 91 are near misses of lot 70: one is a day earlier, the other has 2 instead of 1
    // in the fourth column. The dates are literals, while opening() formats slaughterDay, so the
    // two have to be changed together.
    exec(
        QStringLiteral("INSERT INTO LOTE_ABATE VALUES "
                       "(70, 7, '2026-12-15 00:00:00', 1, 1, 600, 1),"
                       "(30, 3, '2026-12-15 00:00:00', 1, 2, NULL, NULL),"
                       "(80, 8, '2026-12-15 00:00:00', 1, 1, 600, 1),"
                       "(90, 9, '2026-12-14 00:00:00', 1, 1, 600, 1),"
                       "(91, 1, '2026-12-15 00:00:00', 2, 1, 600, 1)"));
    exec(QStringLiteral("INSERT INTO ALMOXARIFADO VALUES (1, 1, 'Câmaras frias'), (2, 2, 'Câmaras filial')"));
    chamber(1, 101, 1, QStringLiteral("Resfriamento 01"));
    chamber(2, 102, 2, QStringLiteral("Resfriamento 02"), 0);
    chamber(3, 103, 3, QStringLiteral("Estocagem"), 1, "E");
    chamber(4, 104, 4, QStringLiteral("Resfriamento 04"));
    chamber(5, 201, 1, QStringLiteral("Resfriamento Filial"));
    chamber(6, 105, 5, QStringLiteral("Resfriamento 05"));
    exec(
        QStringLiteral("INSERT INTO ENDERECO_ALMOXARIFADO VALUES "
                       "(1, 1, 1, 'C01'), (2, 1, 2, 'C02'), (3, 1, 3, 'E01'), (4, 1, 4, 'C04'), (5, 2, 5, 'F01'),"
                       "(6, 1, 6, 'C05')"));
    // Opening ids are the chamber id plus 100: chamber 3 gets opening 103.
    for (int c : {1, 2, 3, 4, 5}) opening(100 + c, c);
    // Written out because opening() cannot produce it: that helper stamps slaughterDay and turns
    // its times into quoted text, whereas this row needs an earlier day and NULL times.
    exec(
        QStringLiteral("INSERT INTO HISTORICO_ABERTURA_CAMARA VALUES "
                       "(106, 6, 10, '2026-12-14 00:00:00', NULL, NULL, NULL, NULL, 0, NULL)"));
}

void ReportFixture::scratch(qint32 key, const Variant& value) { InsereClausulaIn(key, value); }

ReportSelection ReportFixture::selection(int situacao) const {
    ReportSelection s;
    s.situacao = situacao;
    s.idLinhaProducao = kLine;
    s.dataAbate = slaughterDay;
    return s;
}

// Opening and chamber are not checked against each other; with the lookup rows a matching pair is
// 103 and 3.
OpeningSelection ReportFixture::openingSelection(int opening, int chamber, int situacao) const {
    OpeningSelection o;
    o.situacao = situacao;
    o.idHistoricoAberturaCamara = opening;
    o.idCamara = chamber;
    return o;
}

// Counts by walking the set, which leaves the cursor past the last row; a caller that needs a
// current record must position it again.
int ReportFixture::rowCount(ClientDataSet& ds) {
    int rows = 0;
    for (ds.first(); !ds.eof(); ds.next()) ++rows;
    return rows;
}

// Values keep the set's order and its duplicates, and an empty set gives an empty list. The cursor
// ends past the last row here too.
QStringList ReportFixture::column(ClientDataSet& ds, const QString& name) {
    QStringList values;
    for (ds.first(); !ds.eof(); ds.next()) values << ds.value(name).toString();
    return values;
}

}  // namespace ph::test
