#include "hostdb/demo_plant.h"

#include "hostdb/host_database.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>

namespace ph::hostdb {

QByteArray demoLogoBitmap(const QString& companyName) {
    QImage image(340, 124, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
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

void writeDemoPlant(QSqlDatabase& database, const DemoPlantOptions& options) {
    createSchema(database);
    createAccount(database, options.user, options.password);
    setRolePassword(database, options.rolePassword);

    QSqlQuery q(database);
    q.prepare(QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, NOME, SIF, CIDADE, UF, LOGOTIPO) VALUES (?, ?, ?, ?, ?, ?)"));
    const struct {
        int code;
        const char* name;
        const char* sif;
        const char* city;
        const char* uf;
    } companies[] = {{1, "Frigorífico Boi Dourado", "2583", "Barretos", "SP"},
                     {2, "Frigorífico Boi Dourado - Filial Cuiabá", "4121", "Cuiabá", "MT"}};
    for (const auto& c : companies) {
        q.addBindValue(c.code);
        q.addBindValue(QString::fromUtf8(c.name));
        q.addBindValue(QString::fromUtf8(c.sif));
        q.addBindValue(QString::fromUtf8(c.city));
        q.addBindValue(QString::fromUtf8(c.uf));
        q.addBindValue(demoLogoBitmap(QString::fromUtf8(c.name)));
        q.exec();
        grantCompany(database, options.user, c.code);
    }
}

}  // namespace ph::hostdb
