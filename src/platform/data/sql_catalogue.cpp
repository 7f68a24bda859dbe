/*
 * Statement texts are read from embedded resources whose path is built from subsystem, dialect and
 * name. Both lookups take the directory from dialectName, so a name listed for an engine can be
 * passed to sqlText with that engine.
 */
#include "platform/data/sql_catalogue.h"

#include "platform/errors.h"

#include <QDir>
#include <QFile>

namespace ph {

QString dialectName(Engine engine) {
    return engine == Engine::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("oracle");
}

QString sqlText(const QString& subsystem, const QString& name, Engine engine) {
    const QString path = QStringLiteral(":/%1/sql/%2/%3.sql").arg(subsystem, dialectName(engine), name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("Instrução SQL não encontrada: %1").arg(path));
    QString text = QString::fromUtf8(file.readAll());
    // LF goes before CR, so "X\r\n" becomes "X"; a blank line before it stays.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
    return text;
}

QStringList sqlNames(const QString& subsystem, Engine engine) {
    const QDir dir(QStringLiteral(":/%1/sql/%2").arg(subsystem, dialectName(engine)));
    QStringList names;
    for (const QString& file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        names << file.chopped(4);
    return names;
}

}  // namespace ph
