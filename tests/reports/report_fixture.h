#pragma once

#include "reports/ph_registry/ph_registry_data.h"
#include "session/global_library.h"
#include "support/test_database.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace ph::test {

// One half carcass of a slaughter record as read in a chamber opening.
struct HalfCarcass {
    double ph = 5.6;
    QString resultado = QStringLiteral("EX");
    int destino = 1;  // the destination the reading was classified to
};

// A slaughter record with its two half-carcass readings in one opening.
struct Carcass {
    int id = 0;
    int opening = 0;
    int lot = 0;
    int sequencia = 0;
    QString resultado = QStringLiteral("EX");
    std::optional<int> procedenciaPh;
    std::optional<int> procedenciaFinal;
    int tipificacao = 1;
    std::optional<QString> numeroDia;  // no value: the record has no day row
    QString brinco;
    HalfCarcass a;
    HalfCarcass b;
};

// A test database with the report's reference rows (company parameters,
// production lines, typifications, destinations, reasons) and builders for
// chambers, openings, lots and carcasses; the data module is connected to it
// and is the library's, so the scratch-row routines work.
class ReportFixture : public ::testing::Test {
protected:
    static inline const QDate kDay{2026, 12, 15};
    static constexpr int kLine = 10;

    void SetUp() override;
    void TearDown() override;

    void exec(const QString& statement) const { db.exec(statement); }
    void chamber(int id, int codigo, int numero, const QString& descricao, int ativo = 1, const char* tipo = "C");
    void opening(int id, int chamber, int maturacao = 0, std::optional<int> employee = std::nullopt,
                 const QString& abertura = QStringLiteral("2026-12-15 07:00:00"),
                 const QString& fechamento = QStringLiteral("2026-12-16 07:30:00"), int line = kLine);
    void lot(int id, int sequencia, int destino);
    void carcass(const Carcass& c);
    void conformsTo(int record, const char* band, int destino);
    void anomaly(int record, const char* band, const QString& code, const char* point = "PH");
    void scratch(qint32 key, const Variant& value);
    // What the lookups of the report window offer: more destinations, lots
    // of two companies and days, warehouses, chambers of every kind with
    // their addresses and openings.
    void lookupRows();
    // The lookup rows, and in opening 101 of chamber 101 a conforming carcass
    // of lot 7 and a non-conforming one of lot 3.
    void reportDayRows();
    // The scratch rows of a key, in the order written: numbers or texts, or
    // the column named.
    QStringList scratchRows(qint32 key,
                            const QString& column = QStringLiteral("IFNULL(NUMERO, '') || IFNULL(CARACTER, '')"));

    ReportSelection selection(int situacao = 2) const;
    OpeningSelection openingSelection(int opening, int chamber, int situacao = 2) const;
    // The values of one column over every row of an open data set.
    static QStringList column(ClientDataSet& ds, const QString& name);
    // Read with the cursor, so also for a data set that reads as it goes.
    static int rowCount(ClientDataSet& ds);

    // The slaughter day of the rows the builders write and of selection().
    QDate slaughterDay = kDay;

    TestDatabase db;
    TGlobal_Library module{nullptr};
    std::unique_ptr<PhRegistryData> data;

private:
    TGlobal_Library* savedLibrary_ = nullptr;
    int nextItem_ = 1;
    int nextAnomaly_ = 1;
};

}  // namespace ph::test
