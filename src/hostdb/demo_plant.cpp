/*
 * Fills an empty database with a made-up slaughter plant: companies, chambers and reference tables
 * first, then day after day of lots, carcasses and pH readings. writeDemoPlant checks the options,
 * creates the schema and account, and hands over to PlantWriter, which holds one prepared Insert
 * per table and plans the chambers before it writes any day. Each day buys lots for the heads its
 * chambers take, then walks the chambers in order, drawing carcasses from the lots. All chance
 * comes from a single seeded generator, so the order of the draws is part of the result.
 */
#include "hostdb/demo_plant.h"

#include "hostdb/demo_reference.h"
#include "hostdb/host_database.h"
#include "platform/data/sql_error.h"
#include "platform/data/transaction.h"
#include "platform/data/variant.h"
#include "platform/errors.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace ph::hostdb {

using namespace demo;

namespace {

// Both overloads end in ph::storedDateText, so a plain day and a moment are stored in the same
// text form.
QString stamp(const QDateTime& dt) { return ph::storedDateText(dt); }
QString stamp(const QDate& day) { return stamp(ph::naiveDateTime(day)); }
// A null pointer becomes a null QVariant of string type, which is bound as SQL NULL and not as an
// empty string.
QVariant text(const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(QMetaType(QMetaType::QString)); }
// An empty optional is stored as NULL, so a missing limit stays distinct from a limit of 0.
QVariant number(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double)); }
const QVariant kNoId{QMetaType(QMetaType::Int)};

// Random numbers that depend on the seed only: the engine's output is fixed by
// the standard, and every draw is derived from it here.
class Random {
public:
    explicit Random(quint32 seed) : engine_(seed) {}

    // Takes the remainder of one engine draw, giving 0 to n - 1; n must be at least 1, since a
    // remainder by zero is undefined.
    int below(int n) { return int(engine_() % quint32(n)); }
    // Both ends can come up: between(18, 60) is 18 + below(43), that is 18 to 60.
    int between(int low, int high) { return low + below(high - low + 1); }
    // Divides a 32-bit draw by 2^32, so the result can be 0 but stays below 1; chance(0) is
    // therefore never true and chance(1) always is.
    double unit() { return double(engine_()) / 4294967296.0; }
    bool chance(double p) { return unit() < p; }
    // Box-Muller transform: two uniform draws make one normal value. u1 is kept above zero because
    // the logarithm of 0 is infinite, and the two named variables fix which draw comes first.
    double normal(double mean, double deviation) {
        const double u1 = std::max(unit(), 1e-12);
        const double u2 = unit();
        return mean + deviation * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    }
    // Picks an item with a probability proportional to its weight by walking down the list. With
    // weights 5, 3 and 2 the total is 10; a draw of 6 is not below 5, becomes 1, is below 3 and
    // returns the second item. The weights must add up to at least 1, because below() needs a
    // positive bound.
    template <typename T>
    const T& weighted(std::span<const T> items, int T::*weight) {
        int total = 0;
        for (const T& item : items) total += item.*weight;
        int draw = below(total);
        for (const T& item : items) {
            if (draw < item.*weight) return item;
            draw -= item.*weight;
        }
        return items.back();
    }

private:
    // Every draw advances this one engine, so adding, dropping or moving a draw changes all the
    // data generated after it for the same seed.
    std::mt19937 engine_;
};

// One prepared INSERT for a table, run row by row.
class Insert {
public:
    // The statement names no columns: six columns give "VALUES (?,?,?,?,?,?)", so the count must
    // match the table and values follow the table's column order. Preparing needs the table to
    // exist already.
    Insert(const QSqlDatabase& database, const char* table, int columns) : query_(database) {
        QStringList marks;
        for (int i = 0; i < columns; ++i) marks << QStringLiteral("?");
        const QString sql =
            QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QLatin1String(table), marks.join(QLatin1Char(',')));
        if (!query_.prepare(sql)) throw DatabaseError(databaseErrorText(query_.lastError()));
    }

    // Values are bound by position, so the list must hold one value per mark.
    void operator()(const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i) query_.bindValue(i, values[i]);
        if (!query_.exec()) throw DatabaseError(databaseErrorText(query_.lastError()));
    }

private:
    QSqlQuery query_;
};

// A chamber as planned for every slaughter day. maturacao lengthens the chilling and selects the
// matured pH limits.
struct Chamber {
    int id;
    int company;
    bool maturacao;
    int headsPerDay;  // head chilled in it on each slaughter day; 0: no openings
};

// A lot bought for one day. destino points into the destinations() table and is not owned; heads
// is the lot's full size, while writeSlaughterDay counts down what is left of it.
struct Lot {
    int id;
    int heads;
    const Destination* destino;
};

// The pH of one half carcass and the destinations that accept it.
struct HalfReading {
    double ph;
    bool conforms;
    QVector<const Destination*> accepted;
};

// Inspectors and farmers share the table ENTIDADE, so their ids start in separate ranges; more
// than 100 inspectors would run into the farmers' ids.
constexpr int kEntityInspectors = 1;
constexpr int kEntityFarmers = 101;
// Multiplied by the company code to give the warehouse id: company 2 owns warehouse 20. addChamber
// relies on the same product.
constexpr int kFirstWarehouse = 10;

// Writes all rows of the plant through its prepared inserts. It serves one run: the chamber plan
// and the key counters start empty and are not reset.
class PlantWriter {
public:
    // Every insert is prepared here, so the schema must have been created before. The options are
    // kept by reference and must outlive the writer.
    PlantWriter(QSqlDatabase& database, const DemoPlantOptions& options)
        : options_(options),
          random_(options.seed),
          companies_(database, "EMPRESA", 6),
          parameters_(database, "PARAMETROS", 4),
          lines_(database, "LINHA_PRODUCAO", 7),
          chambers_(database, "CAMARA", 6),
          warehouses_(database, "ALMOXARIFADO", 3),
          addresses_(database, "ENDERECO_ALMOXARIFADO", 4),
          entities_(database, "ENTIDADE", 3),
          farms_(database, "PROPRIEDADE_RURAL", 4),
          destinations_(database, "DESTINO_ABATE", 11),
          typifications_(database, "TIPIFICACAO_GADO", 4),
          reasons_(database, "MOTIVO_DESCLASSIFICACAO", 2),
          orders_(database, "ORDEM_COMPRA_GADO", 2),
          lots_(database, "LOTE_ABATE", 7),
          days_(database, "DIA", 2),
          records_(database, "REGISTRO_ABATE", 10),
          openings_(database, "HISTORICO_ABERTURA_CAMARA", 10),
          items_(database, "HISTORICO_ABERTURA_CAMARA_ITEM", 7),
          recordDestinations_(database, "REGISTRO_ABATE_DESTINO", 3),
          anomalies_(database, "HISTORICO_ANOMALIA", 5) {}

    // The chambers are planned before the first day because each day reads the plan. Days run from
    // the oldest to slaughterDate: with days = 3 and the 10th as the date, they are the 8th, 9th
    // and 10th, so keys grow with the date.
    void write(QSqlDatabase& database) {
        writeCompanies(database);
        writeReference();
        planChambers();
        for (int d = options_.days - 1; d >= 0; --d) {
            const QDate day = options_.slaughterDate.addDays(-d);
            for (const ProductionLine& line : productionLines())
                if (line.slaughters) writeSlaughterDay(line, day);
        }
    }

private:
    void writeCompanies(QSqlDatabase& database) {
        for (const Company& c : companies()) {
            companies_({c.code, text(c.name), text(c.sif), text(c.city), text(c.uf),
                        demoLogoBitmap(QString::fromUtf8(c.name))});
            if (c.hasParameters)
                parameters_(
                    {c.code, text(c.observacaoChecagemPh), c.utilizaDesclassificacaoBanda, c.dataEmissaoRelatorio});
            // Only companies marked visible are granted to the demo user, but each company gets a
            // warehouse.
            if (c.visibleToDemo) grantCompany(database, options_.user, c.code);
            warehouses_({kFirstWarehouse * c.code, c.code, QStringLiteral("Almoxarifado de Câmaras Frias")});
        }
    }

    void writeReference() {
        for (const ProductionLine& l : productionLines())
            lines_({l.id, l.company, text(l.descricao), l.ativa, text(l.tipoProcesso), text(l.sif),
                    text(l.localProducao)});
        for (const Destination& d : destinations())
            destinations_({d.id, text(d.sigla), text(d.descricao), text(d.classificacao), number(d.minimo),
                           number(d.limite), number(d.minimoMaturado), number(d.limiteMaturado), text(d.tipo), d.ativo,
                           d.prioridade});
        for (const Typification& t : typifications())
            typifications_({t.id, text(t.descricao), t.graxaria, text(t.motivo)});
        for (const Reason& r : reasons()) reasons_({text(r.codigo), text(r.descricao)});
        int n = 0;
        for (const char* name : inspectors()) {
            // The id is the range's start plus the position in the list; openings and lots compute
            // the same sum instead of looking the name up.
            entities_({kEntityInspectors + n, 1001 + n, text(name)});
            ++n;
        }
        n = 0;
        for (const char* name : farmers()) {
            entities_({kEntityFarmers + n, 5001 + n, text(name)});
            ++n;
        }
        n = 0;
        for (const Farm& f : farms()) {
            // Farm ids count from 1 in list order, which buyLots relies on when it stores 1 +
            // farm.
            farms_({1 + n, text(f.nome), text(f.cidade), text(f.uf)});
            ++n;
        }
    }

    // The main line's chilling chambers (every fifth one matures the meat), a
    // decommissioned chamber and a sequestration chamber that still receive a
    // few carcasses, a freezing tunnel, and the branch's chambers.
    void planChambers() {
        // Each carcass gives two readings, one per half, so 400 readings a day need 200 heads. The
        // extra chambers and the branch come on top of this number.
        const int mainHeads = options_.readings / 2;
        for (int i = 1; i <= options_.chambers; ++i) {
            // Chamber 5 becomes "Câmara de Maturação 01" with number 105, and chamber 6 is "Câmara
            // de Resfriamento 06": cooling chambers keep their overall position in the name.
            const bool maturation = i % 5 == 0;
            const QString name = maturation
                                     ? QStringLiteral("Câmara de Maturação %1").arg(i / 5, 2, 10, QLatin1Char('0'))
                                     : QStringLiteral("Câmara de Resfriamento %1").arg(i, 2, 10, QLatin1Char('0'));
            addChamber(1, 100 + i, name, 1, "C", maturation, share(mainHeads, options_.chambers, i));
        }
        addChamber(1, 190, QStringLiteral("Câmara de Resfriamento 90 (desativada)"), 0, "C", false, 3);
        addChamber(1, 191, QStringLiteral("Câmara de Sequestro"), 1, "S", false, 2);
        addChamber(1, 192, QStringLiteral("Túnel de Congelamento 01"), 1, "T", false, 0);
        // The branch is scaled from the main plant, with a floor of 2 chambers and 20 heads. With
        // 10 chambers and 400 readings it gets 3 chambers and 50 heads, shared out as 17, 17 and
        // 16. If there are more chambers than heads, the last ones get 0 and no openings.
        const int branchChambers = std::max(2, options_.chambers / 3);
        const int branchHeads = std::max(20, mainHeads / 4);
        for (int i = 1; i <= branchChambers; ++i)
            addChamber(2, 200 + i, QStringLiteral("Câmara de Resfriamento F%1").arg(i, 2, 10, QLatin1Char('0')), 1, "C",
                       false, share(branchHeads, branchChambers, i));
    }

    // Head of the i-th of n chambers (counted from 1) when `total` are spread evenly.
    static int share(int total, int n, int i) { return total / n + (i <= total % n ? 1 : 0); }

    // Writes the chamber with its address and appends it to the plan. The id is the position in
    // the plan counted from 1, and the address reuses it as its own id.
    void addChamber(int company, int numero, const QString& descricao, int ativo, const char* tipo, bool maturacao,
                    int heads) {
        const int chamberId = int(plan_.size()) + 1;
        // The chamber code is what users type in the report's chamber list.
        chambers_({chamberId, numero, numero, descricao, ativo, text(tipo)});
        addresses_({chamberId, kFirstWarehouse * company, chamberId, QStringLiteral("Câmara %1").arg(numero)});
        plan_.append({chamberId, company, maturacao, heads});
    }

    void writeSlaughterDay(const ProductionLine& line, const QDate& day) {
        // These pointers point into plan_, which must not grow while a day is being written.
        QVector<const Chamber*> chambers;
        int heads = 0;
        for (const Chamber& c : plan_)
            if (c.company == line.company && c.headsPerDay > 0) {
                chambers.append(&c);
                heads += c.headsPerDay;
            }
        // The lots add up to exactly the heads of these chambers, which keeps lotIndex within the
        // list below. The company needs at least one chamber with heads: lots[0] and the division
        // by the number of chambers depend on it.
        const QVector<Lot> lots = buyLots(line.company, day, heads);

        int sequencia = 0;
        int lotIndex = 0;
        int leftInLot = lots[0].heads;
        QTime loading(6, 0);
        // Spreads the loading over ten hours, at least 15 minutes per chamber: 12 chambers get 50
        // minutes each, 50 chambers get 15.
        const int slotMinutes = std::max(15, 600 / int(chambers.size()));
        for (const Chamber* chamber : chambers) {
            const int opening = ++lastOpening_;
            const QDateTime abertura = ph::naiveDateTime(day, loading.addSecs(60 * random_.between(0, 10)));
            // Advances by the plain slot, so the random delay of up to 10 minutes in one opening
            // does not add up over the following ones.
            loading = loading.addSecs(60 * slotMinutes);
            // Maturation takes 44 to 48 hours, ordinary chilling 24 to 25.5 hours.
            const int chillMinutes =
                chamber->maturacao ? 44 * 60 + random_.between(0, 240) : 24 * 60 + random_.between(0, 90);
            // Counted from the opening, loading slot included: a 50-minute slot and 1470 minutes
            // of chilling close the chamber 25 hours 20 minutes later, on the day after the
            // slaughter.
            const QDateTime fechamento = abertura.addSecs(qint64(60) * (slotMinutes + chillMinutes));
            const QDateTime inicioColeta = fechamento.addSecs(qint64(60) * random_.between(5, 25));
            // Eight seconds per half carcass: 30 heads are 60 readings, or 8 minutes.
            const QDateTime fimColeta = inicioColeta.addSecs(qint64(8) * 2 * chamber->headsPerDay);
            // About one opening in ten is stored without an inspector.
            const QVariant inspector =
                random_.chance(0.1) ? kNoId : QVariant(kEntityInspectors + random_.below(int(inspectors().size())));
            openings_({opening, chamber->id, line.id, stamp(day), stamp(abertura), stamp(fechamento),
                       stamp(inicioColeta), stamp(fimColeta), chamber->maturacao ? 1 : 0, inspector});

            for (int h = 0; h < chamber->headsPerDay; ++h) {
                // A lot carries on into the next chamber when the current one is full; the next
                // lot starts only once this one is used up.
                if (leftInLot == 0) leftInLot = lots[++lotIndex].heads;
                --leftInLot;
                // The sequence number runs on through all the chambers of the line's day, starting
                // at 1.
                writeCarcass(line.company, opening, *chamber, lots[lotIndex], ++sequencia);
            }
        }
    }

    // Lots of 18 to 60 head bought for the day's slaughter, numbered from 1.
    QVector<Lot> buyLots(int company, const QDate& day, int heads) {
        QVector<Lot> lots;
        for (int left = heads; left > 0;) {
            // The last lot takes what is left and may be smaller than 18: for 100 heads, draws of
            // 45, 50 and 30 give lots of 45, 50 and 5.
            const int size = std::min(left, random_.between(18, 60));
            left -= size;
            const Destination& destino = random_.weighted(destinations(), &Destination::lotWeight);
            const int farmer = random_.below(int(farmers().size()));
            // Ties each farmer to at most two farms, the one at his own position and the one ten
            // further on, wrapping round at the end of the list.
            const int farm = (farmer + 10 * random_.below(2)) % int(farms().size());
            // Order and lot share one key that runs on across days, while the lot number beside it
            // restarts at 1 for each line and day.
            const int lotId = ++lastLot_;
            orders_({lotId, company});
            lots_({lotId, int(lots.size()) + 1, stamp(day), lotId, destino.id, kEntityFarmers + farmer, 1 + farm});
            lots.append({lotId, size, &destino});
        }
        return lots;
    }

    // A pH for each half: most carcasses acidify normally, a few cut dark and firm.
    HalfReading halfReading(double base, bool maturacao, const Destination& lotDestination) {
        HalfReading h;
        // Rounded to two decimals before it is judged, so the stored reading and the verdict
        // agree: 5.636 is both stored and tested as 5.64.
        h.ph = std::clamp(std::round((base + random_.normal(0, 0.03)) * 100.0) / 100.0, 5.30, 7.00);
        h.conforms = lotDestination.accepts(h.ph, maturacao);
        // Keeps the order of destinations(), on which the "first accepted" choices in writeCarcass
        // depend.
        for (const Destination& d : destinations())
            if (d.isSlaughterDestination() && d.accepts(h.ph, maturacao)) h.accepted.append(&d);
        return h;
    }

    // Writes one carcass: its record, one item per half, and the destinations and anomalies that
    // follow from the two readings.
    void writeCarcass(int company, int opening, const Chamber& chamber, const Lot& lot, int sequencia) {
        const int record = ++lastRecord_;
        const Typification& tipificacao = random_.weighted(typifications(), &Typification::weight);
        const bool condemned = tipificacao.graxaria == 1;
        double base = random_.normal(5.64, 0.12) - (chamber.maturacao ? 0.03 : 0);
        // About 4% of the carcasses are lifted by at least 0.5: a base of 5.64 with an extra 0.15
        // becomes 6.29.
        if (random_.chance(0.04)) base += 0.5 + std::fabs(random_.normal(0, 0.2));
        // Both halves start from the same base and differ only by their own small deviation. The
        // braces evaluate from left to right, so half A draws first.
        const HalfReading halves[2] = {halfReading(base, chamber.maturacao, *lot.destino),
                                       halfReading(base, chamber.maturacao, *lot.destino)};
        const bool conforming = !condemned && halves[0].conforms && halves[1].conforms;

        // Where the carcass goes after the pH check: its lot's destination
        // when both halves qualify, else the first destination both accept.
        const Destination* afterPh = &destination("GRX");
        // GRX remains for a condemned carcass, and for one whose halves share no accepted
        // destination with a classification.
        if (conforming) afterPh = lot.destino;
        else if (!condemned)
            for (const Destination* d : halves[0].accepted)
                if (d->classificacao && halves[1].accepted.contains(d)) {
                    afterPh = d;
                    break;
                }
        QVariant procedenciaPh = afterPh->id;
        QVariant procedenciaFinal = afterPh->id;
        if (conforming && random_.chance(0.3)) procedenciaPh = kNoId;  // read from the lot
        // 8% of the conforming carcasses are moved to MI; of the others, 20% are left without a
        // final destination, about 18% of all conforming ones. Carcasses that do not conform keep
        // both ids and use no draw here.
        if (conforming && random_.chance(0.08)) procedenciaFinal = destination("MI").id;
        else if (conforming && random_.chance(0.2)) procedenciaFinal = kNoId;

        QVariant dia = kNoId;
        // About 3% of the carcasses have no DIA row and a null reference to it. The others reuse
        // the record's key, and the row is written before the record that refers to it; sequence
        // 37 is stored as "0037".
        if (random_.chance(0.97)) {
            dia = record;
            days_({record, QStringLiteral("%1").arg(sequencia, 4, 10, QLatin1Char('0'))});
        }
        // Fifteen digits: 105 and two zero-padded groups of six, drawn apart because twelve digits
        // do not fit an int. Draws of 42 and 913005 give 105000042913005.
        const QString brinco = QStringLiteral("105%1%2")
                                   .arg(random_.below(1000000), 6, 10, QLatin1Char('0'))
                                   .arg(random_.below(1000000), 6, 10, QLatin1Char('0'));
        records_({record, company, lot.id, sequencia, brinco, dia,
                  conforming  ? QStringLiteral("EX")
                  : condemned ? QStringLiteral("CT")
                              : QStringLiteral("DC"),
                  procedenciaPh, procedenciaFinal, tipificacao.id});

        for (int band = 1; band <= 2; ++band) {
            const HalfReading& h = halves[band - 1];
            const QString letter = band == 1 ? QStringLiteral("A") : QStringLiteral("B");
            // Each half is judged alone here, so when only A qualifies, A is stored as EX with the
            // lot's destination although the carcass as a whole is DC.
            const bool halfConforms = !condemned && h.conforms;
            const Destination* itemDestination = &destination("GRX");
            if (halfConforms) itemDestination = lot.destino;
            else if (!condemned)
                for (const Destination* d : h.accepted)
                    if (d->classificacao) {
                        // The first classified destination this half accepts, whether or not the
                        // other half accepts it; it can differ from the carcass's own.
                        itemDestination = d;
                        break;
                    }
            items_({++lastItem_, opening, record, band, h.ph,
                    halfConforms ? QStringLiteral("EX") : QStringLiteral("DC"), itemDestination->id});
            // A condemned carcass keeps its two readings, stored as DC with GRX, but gets no
            // accepted destinations and no anomalies.
            if (condemned) continue;
            for (const Destination* d : h.accepted) recordDestinations_({record, letter, d->id});
            if (!h.conforms) {
                const std::optional<double>& limit =
                    chamber.maturacao ? lot.destino->limiteMaturado : lot.destino->limite;
                // A reading that fails without exceeding an upper limit counts as too low, also
                // when the destination has no upper limit at all.
                const bool high = limit && h.ph > *limit;
                anomaly(record, QStringLiteral("PH"), letter, high ? kReasonPhAcima : kReasonPhAbaixo);
            }
            // These come on top of a failed reading, so one half can have up to three anomalies,
            // two of them at the point PH.
            if (random_.chance(0.025)) anomaly(record, QStringLiteral("PH"), letter, otherReason());
            if (random_.chance(0.04)) anomaly(record, QStringLiteral("TOA"), letter, otherReason());
        }
    }

    // Leaves out the first two entries of reasons(), which therefore needs at least three: with 12
    // entries the index runs from 2 to 11.
    const char* otherReason() { return reasons()[2 + std::size_t(random_.below(int(reasons().size()) - 2))].codigo; }

    void anomaly(int record, const QString& point, const QString& band, const char* code) {
        anomalies_({++lastAnomaly_, record, point, band, text(code)});
    }

    const DemoPlantOptions& options_;
    Random random_;
    Insert companies_, parameters_, lines_, chambers_, warehouses_, addresses_, entities_, farms_, destinations_,
        typifications_, reasons_, orders_, lots_, days_, records_, openings_, items_, recordDestinations_, anomalies_;
    // Filled once by planChambers and only read afterwards.
    QVector<Chamber> plan_;
    // The last key given out in each table. They are raised before use, so keys start at 1, and
    // they run on across lines and days.
    int lastOpening_ = 0;
    int lastLot_ = 0;
    int lastRecord_ = 0;
    int lastItem_ = 0;
    int lastAnomaly_ = 0;
};

// Runs before anything is written, so refused options leave the database untouched.
void checkOptions(const DemoPlantOptions& o) {
    if (!o.slaughterDate.isValid()) throw Error(QStringLiteral("Informe uma data de abate válida."));
    if (o.days < 1 || o.days > 366) throw Error(QStringLiteral("O número de dias de abate deve estar entre 1 e 366."));
    // Main chambers are numbered from 101, the plant's other chambers from 190.
    if (o.chambers < 1 || o.chambers > 80) throw Error(QStringLiteral("O número de câmaras deve estar entre 1 e 80."));
    // Two readings per chamber are one carcass, so each main chamber has at least one head to
    // chill.
    if (o.readings < 2 * o.chambers || o.readings > 200000)
        throw Error(QStringLiteral("O número de leituras deve estar entre duas por câmara e 200000."));
}

}  // namespace

// Draws a logo, the name's first letter on a dark red disc with the full name beside it, and
// returns it as the bytes of a BMP file. Drawing text needs a running QGuiApplication.
QByteArray demoLogoBitmap(const QString& companyName) {
    QImage image(340, 124, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(128, 0, 0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(8, 12, 100, 100));
        p.setPen(Qt::white);
        QFont f(QStringLiteral("Liberation Sans"), 36, QFont::Bold);
        p.setFont(f);
        p.drawText(QRectF(8, 12, 100, 100), Qt::AlignCenter, companyName.left(1));
        p.setPen(QColor(60, 60, 60));
        f.setPointSize(18);
        p.setFont(f);
        p.drawText(QRectF(120, 12, 215, 100), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, companyName);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The order matters: the tables must exist before PlantWriter prepares its inserts, and the
// account is created before the writer grants companies to it.
void writeDemoPlant(QSqlDatabase& database, const DemoPlantOptions& options) {
    checkOptions(options);
    Transaction transaction(database);
    createSchema(database);
    createAccount(database, options.user, options.password);
    setRolePassword(database, options.rolePassword);
    // The writer is a temporary, so its prepared statements are released at the end of this line,
    // before the commit.
    PlantWriter(database, options).write(database);
    // SQLite cannot switch to WAL inside a transaction, so the commit has to come before the
    // journal mode is set.
    transaction.commit();
    // As on the host's server, a report reading the day (one read transaction
    // for its whole run) never holds up the plant recording readings.
    exec(database, QStringLiteral("PRAGMA journal_mode = WAL"));
}

}  // namespace ph::hostdb
