/*
 * Writes small demo plants into temporary SQLite files and checks their contents with plain SQL.
 * DemoFile fills a database when it is constructed and removes it when destroyed; in between,
 * tests read single values from it or a digest of the whole. Most checks on consistency count the
 * rows that break a rule and expect 0, while the checks on variety expect at least one row of each
 * case. Refused options are tried on a bare connection instead, to see that no table was created.
 */
#include "hostdb/demo_plant.h"
#include "platform/errors.h"

#include <QCryptographicHash>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ph::hostdb::DemoPlantOptions;

// Valid options that the tests start from and change one by one. The date is the last day of the
// plant, so two days cover December 14 and 15. The 300 readings are per day: with two for each
// carcass they stand for 150 carcasses.
DemoPlantOptions smallPlant(quint32 seed = 7) {
    DemoPlantOptions o;
    o.seed = seed;
    o.password = QStringLiteral("demo");
    o.rolePassword = QStringLiteral("ROLE");
    o.slaughterDate = QDate(2026, 12, 15);
    o.days = 2;
    o.chambers = 6;
    o.readings = 300;
    return o;
}

// A demo plant written to a file of its own.
class DemoFile {
public:
    // Qt connection names are shared by the whole process, so each object takes its own number.
    // That lets one test keep several plants open at once.
    explicit DemoFile(const DemoPlantOptions& options) : name_(QStringLiteral("demo-%1").arg(++count_)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(dir_.filePath(QStringLiteral("plant.sqlite")));
        db.open();
        ph::hostdb::writeDemoPlant(db, options);
    }
    // The handle from database() is a temporary that is gone by the end of its statement. Qt wants
    // no handle left on a connection when it is removed.
    ~DemoFile() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }

    // First column of the first row, or an invalid QVariant when there is no row. A statement that
    // fails is reported as a test failure with its error and text, and the test goes on.
    QVariant scalar(const QString& sql) const {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
    // An invalid or null value becomes 0 here. Also used to read single numeric columns, not just
    // COUNT(*).
    int count(const QString& sql) const { return scalar(sql).toInt(); }

    // A digest of every row of every table.
    QByteArray digest() const {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QStringList tables = db.tables();
        // The driver promises no order of tables, and the digest depends on the order in which
        // data is added.
        tables.sort();
        for (const QString& table : tables) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
            // The mark after each value keeps column borders in the digest: without it, "1" and
            // "23" would hash like "12" and "3".
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i) hash.addData(q.value(i).toString().toUtf8() + '|');
        }
        return hash.result();
    }

private:
    // Only ever goes up, so a connection name is not used twice.
    static inline int count_ = 0;
    // Deletes the directory and the database file in it. Members are destroyed after the
    // destructor's body, so the connection is closed by then.
    QTemporaryDir dir_;
    QString name_;
};

// The second plant must match the first in every value, so nothing written may depend on the clock
// or on an earlier call. The third differs from them in its seed alone.
TEST(DemoPlant, TheSameSeedWritesTheSamePlantAndAnotherSeedAnotherOne) {
    const DemoFile first(smallPlant(7));
    const DemoFile again(smallPlant(7));
    const DemoFile other(smallPlant(8));
    EXPECT_EQ(first.digest(), again.digest());
    EXPECT_NE(first.digest(), other.digest());
}

// The last two checks look for offenders. A record read once in band 1 and once in band 2 has two
// readings and a band sum of 3, while the same band twice would give 2 or 4.
TEST(DemoPlant, EachDayTheMainLineHasTheChosenChambersAndReadings) {
    const DemoPlantOptions options = smallPlant();
    const DemoFile plant(options);
    for (const char* day : {"2026-12-14 00:00:00", "2026-12-15 00:00:00"}) {
        const QString where =
            QStringLiteral(
                "FROM HISTORICO_ABERTURA_CAMARA H JOIN CAMARA C ON C.ID_CAMARA = H.ID_CAMARA"
                " WHERE H.ID_LINHA_PRODUCAO = 1 AND H.DATA_ABATE = '%1' AND C.ATIVO = 1 AND C.TIPO_CAMARA = 'C'")
                .arg(QLatin1String(day));
        // Counts openings, so six chambers mean six openings on each day.
        EXPECT_EQ(plant.count(QStringLiteral("SELECT COUNT(*) ") + where), options.chambers) << day;
        // The shared fragment becomes a subquery here, which is why a closing parenthesis is added
        // after it.
        EXPECT_EQ(
            plant.count(QStringLiteral("SELECT COUNT(*) FROM HISTORICO_ABERTURA_CAMARA_ITEM I WHERE "
                                       "I.ID_HISTORICO_ABERTURA_CAMARA IN (SELECT H.ID_HISTORICO_ABERTURA_CAMARA ") +
                        where + QLatin1Char(')')),
            options.readings)
            << day;
        // Lots of the day carry the day's date and are numbered from 1.
        EXPECT_EQ(
            plant.scalar(
                QStringLiteral("SELECT MIN(SEQUENCIA) FROM LOTE_ABATE WHERE DATA = '%1'").arg(QLatin1String(day))),
            1);
    }
    // Every slaughter record has exactly one reading per band, in one opening.
    EXPECT_EQ(
        plant.count(QStringLiteral("SELECT COUNT(*) FROM (SELECT ID_REGISTRO_ABATE FROM HISTORICO_ABERTURA_CAMARA_ITEM"
                                   " GROUP BY ID_REGISTRO_ABATE HAVING COUNT(*) <> 2 OR SUM(BANDA) <> 3"
                                   " OR COUNT(DISTINCT ID_HISTORICO_ABERTURA_CAMARA) <> 1)")),
        0);
    // Slaughter sequences restart every day for each company.
    EXPECT_EQ(plant.count(QStringLiteral("SELECT COUNT(*) FROM (SELECT R.CODIGO_EMPRESA, L.DATA, R.SEQUENCIA_ABATE"
                                         " FROM REGISTRO_ABATE R JOIN LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"
                                         " GROUP BY 1, 2, 3 HAVING COUNT(*) > 1)")),
              0);
}

TEST(DemoPlant, ThePlantShowsTheCasesTheReportHandles) {
    DemoPlantOptions options = smallPlant();
    // A single day with many readings gives the rarer cases room to occur, and the fixed seed
    // makes the outcome the same on each run.
    options.days = 1;
    options.readings = 2000;
    const DemoFile plant(options);
    // Each entry is a label and a query that counts the rows of one case. In the last one IFNULL
    // matters: comparing with NULL gives NULL in SQL, so a record without PROCEDENCIA_PH would
    // otherwise not be counted.
    const struct {
        const char* what;
        const char* sql;
    } present[] = {
        {"registros sem linha do dia", "SELECT COUNT(*) FROM REGISTRO_ABATE WHERE ID_DIA IS NULL"},
        {"animais enviados à graxaria",
         "SELECT COUNT(*) FROM REGISTRO_ABATE R JOIN TIPIFICACAO_GADO T ON T.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO"
         " WHERE T.GRAXARIA = 1"},
        {"carcaças não conformes", "SELECT COUNT(*) FROM REGISTRO_ABATE WHERE RESULTADO_CLASSIFICACAO <> 'EX'"},
        {"leituras em câmara desativada",
         "SELECT COUNT(*) FROM HISTORICO_ABERTURA_CAMARA_ITEM I JOIN HISTORICO_ABERTURA_CAMARA H"
         " ON H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA JOIN CAMARA C ON C.ID_CAMARA = "
         "H.ID_CAMARA"
         " WHERE C.ATIVO <> 1"},
        {"leituras em câmara de outro tipo",
         "SELECT COUNT(*) FROM HISTORICO_ABERTURA_CAMARA_ITEM I JOIN HISTORICO_ABERTURA_CAMARA H"
         " ON H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA JOIN CAMARA C ON C.ID_CAMARA = "
         "H.ID_CAMARA"
         " WHERE C.TIPO_CAMARA <> 'C'"},
        {"aberturas com maturação", "SELECT COUNT(*) FROM HISTORICO_ABERTURA_CAMARA WHERE MATURACAO = 1"},
        {"aberturas sem funcionário",
         "SELECT COUNT(*) FROM HISTORICO_ABERTURA_CAMARA WHERE ID_ENTIDADE_FUNCIONARIO IS NULL"},
        {"habilitação sem limites",
         "SELECT COUNT(*) FROM DESTINO_ABATE WHERE TIPO_DESTINO = 'P' AND CLASSIFICACAO_RASTREABILIDADE IS NOT NULL"
         " AND MINIMO_PH IS NULL AND LIMITE_PH IS NULL"},
        {"habilitação só com limite máximo",
         "SELECT COUNT(*) FROM DESTINO_ABATE WHERE MINIMO_PH IS NULL AND LIMITE_PH IS NOT NULL"},
        {"habilitação só com mínimo",
         "SELECT COUNT(*) FROM DESTINO_ABATE WHERE MINIMO_PH IS NOT NULL AND LIMITE_PH IS NULL"},
        {"pH acima do limite",
         "SELECT COUNT(*) FROM HISTORICO_ANOMALIA WHERE PONTO_CONTROLE = 'PH' AND CODIGO_MOTIVO = '01'"},
        {"outras anomalias no ponto PH",
         "SELECT COUNT(*) FROM HISTORICO_ANOMALIA WHERE PONTO_CONTROLE = 'PH' AND CODIGO_MOTIVO NOT IN ('01', '02')"},
        {"anomalias de outro ponto", "SELECT COUNT(*) FROM HISTORICO_ANOMALIA WHERE PONTO_CONTROLE <> 'PH'"},
        {"procedência do pH lida do lote", "SELECT COUNT(*) FROM REGISTRO_ABATE WHERE PROCEDENCIA_PH IS NULL"},
        {"destino final diferente do pH",
         "SELECT COUNT(*) FROM REGISTRO_ABATE WHERE PROCEDENCIA_FINAL <> IFNULL(PROCEDENCIA_PH, 0)"},
    };
    // The label names the absent case when a count is 0.
    for (const auto& p : present) EXPECT_GT(plant.count(QString::fromUtf8(p.sql)), 0) << p.what;

    // References hold: anomalies name known reasons, lots name farmers and farms.
    EXPECT_EQ(plant.count(QStringLiteral("SELECT COUNT(*) FROM HISTORICO_ANOMALIA WHERE CODIGO_MOTIVO NOT IN"
                                         " (SELECT CODIGO FROM MOTIVO_DESCLASSIFICACAO)")),
              0);
    // The left joins keep lots whose farmer or farm does not exist, with a null name. Inner joins
    // would drop exactly the lots this check is after.
    EXPECT_EQ(plant.count(QStringLiteral(
                  "SELECT COUNT(*) FROM LOTE_ABATE L LEFT JOIN ENTIDADE E ON E.ID_ENTIDADE ="
                  " L.ID_ENTIDADE_PECUARISTA LEFT JOIN PROPRIEDADE_RURAL P ON"
                  " P.ID_PROPRIEDADE_RURAL = L.ID_PROPRIEDADE_RURAL WHERE E.NOME IS NULL OR P.NOME IS NULL")),
              0);
    // A conforming half carcass is accepted by its lot's destination and
    // listed among the destinations of its record and band.
    EXPECT_EQ(plant.count(QStringLiteral(
                  "SELECT COUNT(*) FROM HISTORICO_ABERTURA_CAMARA_ITEM I JOIN REGISTRO_ABATE R"
                  " ON R.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE JOIN LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"
                  " WHERE I.RESULTADO_CLASSIFICACAO = 'EX' AND NOT EXISTS (SELECT 1 FROM REGISTRO_ABATE_DESTINO D"
                  " WHERE D.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE AND D.ID_DESTINO_ABATE = L.ID_DESTINO_ABATE"
                  " AND D.BANDA = CASE I.BANDA WHEN 1 THEN 'A' ELSE 'B' END)")),
              0);
    // pH readings as a quality inspector meets them.
    EXPECT_GE(plant.scalar(QStringLiteral("SELECT MIN(VALOR_PH) FROM HISTORICO_ABERTURA_CAMARA_ITEM")).toDouble(), 5.3);
    EXPECT_LE(plant.scalar(QStringLiteral("SELECT MAX(VALOR_PH) FROM HISTORICO_ABERTURA_CAMARA_ITEM")).toDouble(), 7.0);
    // The extremes may lie anywhere from 5.3 to 7.0, but the mean has to stay well below the
    // middle of that range, 6.15. High readings must therefore be the exception.
    const double mean =
        plant.scalar(QStringLiteral("SELECT AVG(VALOR_PH) FROM HISTORICO_ABERTURA_CAMARA_ITEM")).toDouble();
    EXPECT_GT(mean, 5.55);
    EXPECT_LT(mean, 5.85);
    // A comparison yields 1 or 0 in SQLite, so its average is the share of conforming records: 9
    // out of 10 give 0.9. The limits demand a clear majority but also some that do not conform.
    const double conforming =
        plant.scalar(QStringLiteral("SELECT AVG(RESULTADO_CLASSIFICACAO = 'EX') FROM REGISTRO_ABATE")).toDouble();
    EXPECT_GT(conforming, 0.75);
    EXPECT_LT(conforming, 0.98);
}

TEST(DemoPlant, CompaniesCarryTheirParametersLogosAndPermissions) {
    const DemoFile plant(smallPlant());
    // Reads the column's value, not a number of rows. Companies 1 and 2 differ in it, and company
    // 3 has no row of parameters at all.
    EXPECT_EQ(plant.count(QStringLiteral("SELECT DATA_EMISSAO_RELATORIO FROM PARAMETROS WHERE CODIGO_EMPRESA = 1")), 1);
    EXPECT_EQ(plant.count(QStringLiteral("SELECT DATA_EMISSAO_RELATORIO FROM PARAMETROS WHERE CODIGO_EMPRESA = 2")), 0);
    EXPECT_EQ(plant.count(QStringLiteral("SELECT COUNT(*) FROM PARAMETROS WHERE CODIGO_EMPRESA = 3")), 0);
    EXPECT_EQ(plant.count(QStringLiteral("SELECT COUNT(*) FROM PERMISSAO_EMPRESA WHERE USUARIO = 'DEMO'")), 2);
    // Company 3 needs a logo too, although it has no parameters. Naming the format makes data in
    // another image format fail, as does an empty value.
    for (int company : {1, 2, 3}) {
        QImage logo;
        EXPECT_TRUE(logo.loadFromData(
            plant.scalar(QStringLiteral("SELECT LOGOTIPO FROM EMPRESA WHERE CODIGO_EMPRESA = %1").arg(company))
                .toByteArray(),
            "BMP"))
            << company;
    }
    // Every chamber has a storage address in a warehouse of its company.
    EXPECT_EQ(plant.count(QStringLiteral("SELECT COUNT(*) FROM CAMARA C WHERE NOT EXISTS (SELECT 1 FROM"
                                         " ENDERECO_ALMOXARIFADO E WHERE E.ID_CAMARA = C.ID_CAMARA)")),
              0);
}

TEST(DemoPlant, OptionsOutOfRangeAreRefusedBeforeAnythingIsWritten) {
    // Applies one change to valid options and tries to write them to a new, empty database. True
    // only if a ph::Error was thrown and no table exists afterwards; an exception of another type
    // would leave the lambda and fail the test.
    const auto refused = [](auto change) {
        DemoPlantOptions o = smallPlant();
        change(o);
        QTemporaryDir dir;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refused"));
        db.setDatabaseName(dir.filePath(QStringLiteral("x.sqlite")));
        db.open();
        bool thrown = false;
        try {
            ph::hostdb::writeDemoPlant(db, o);
        } catch (const ph::Error&) {
            thrown = true;
        }
        // Has to be read while the connection is still open.
        const bool empty = db.tables().isEmpty();
        db.close();
        // Lets go of the last handle before the connection is removed. Each call uses the same
        // connection name, so it must be free again for the next one.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("refused"));
        return thrown && empty;
    };
    EXPECT_TRUE(refused([](DemoPlantOptions& o) { o.chambers = 0; }));
    // One less than two readings per chamber: with 6 chambers this is 11, while 12 would allow one
    // carcass with both its bands in each.
    EXPECT_TRUE(refused([](DemoPlantOptions& o) { o.readings = 2 * o.chambers - 1; }));
    EXPECT_TRUE(refused([](DemoPlantOptions& o) { o.days = 0; }));
    // A default QDate is null and not a valid date.
    EXPECT_TRUE(refused([](DemoPlantOptions& o) { o.slaughterDate = QDate(); }));
}

}  // namespace
