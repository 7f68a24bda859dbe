#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace ph::hostdb {

struct DemoPlantOptions {
    quint32 seed = 20261215;
    QString user = QStringLiteral("DEMO");
    QString password;  // the demo account's password
    QString rolePassword;  // the VORTA_USER role's password
    // The last slaughter day; the plant slaughters on `days` days up to it.
    QDate slaughterDate = QDate::currentDate();
    int days = 1;
    // Per day, on the main production line: chilling chambers with an
    // opening (1 to 80), and half-carcass pH readings (at least two per
    // chamber; two per head, an odd count is rounded down). The branch and the
    // chambers outside the report (inactive or of another type) add a few more.
    int chambers = 10;
    int readings = 1600;
};

// The main production line and its company, for callers that report on the demo.
inline constexpr int kDemoMainLine = 1;
inline constexpr int kDemoMainCompany = 1;

// Writes a demo plant into an empty database, in one transaction: the host's
// tables, the demo account and role, and a plant generated from the seed:
// companies with their logos and parameters, production lines, chambers,
// cattle lots with their farmers and farms, and for every slaughter day the
// chamber openings with the slaughter records, their pH readings per half
// carcass, their destinations and their anomalies. The same options write the
// same database. Raises an Error for options out of range.
void writeDemoPlant(QSqlDatabase& database, const DemoPlantOptions& options);

// A small company logo as the bytes of a Windows bitmap file.
QByteArray demoLogoBitmap(const QString& companyName);

}  // namespace ph::hostdb
