#pragma once

#include <QSqlDatabase>
#include <QString>

namespace ph::hostdb {

struct DemoPlantOptions {
    quint32 seed = 20261215;
    QString user = QStringLiteral("DEMO");
    QString password;      // the demo account's password
    QString rolePassword;  // the VORTA_USER role's password
};

// Writes a demo plant into an empty database: the host's tables, the demo
// account and role, and the plant's companies.
void writeDemoPlant(QSqlDatabase& database, const DemoPlantOptions& options);

// A small company logo as the bytes of a Windows bitmap file.
QByteArray demoLogoBitmap(const QString& companyName);

}  // namespace ph::hostdb
