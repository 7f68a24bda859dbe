#include "reports/ph_registry/report_statements.h"

#include "platform/data/sql_catalogue.h"
#include "platform/data/sql_literal.h"

namespace ph {

namespace {

// The catalogue's text with %1 replaced by the company code and %2 by the
// date literal, in one pass, so a quoted date cannot bring in a marker.
QString splicedLookup(const char* name, Engine engine, qint64 codigoEmpresa, const QString& dataAbate) {
    return sqlText(kReportSubsystem, QString::fromLatin1(name), engine)
        .arg(QString::number(codigoEmpresa), sqlStringLiteral(dataAbate));
}

}  // namespace

QString qualificationLookupSql(Engine engine) {
    return sqlText(kReportSubsystem, QStringLiteral("pesquisa_destino"), engine);
}

QString lotLookupSql(Engine engine, qint64 codigoEmpresa, const QString& dataAbate) {
    return splicedLookup("pesquisa_lote", engine, codigoEmpresa, dataAbate);
}

QString chamberLookupSql(Engine engine, qint64 codigoEmpresa, const QString& dataAbate) {
    return splicedLookup("pesquisa_camara", engine, codigoEmpresa, dataAbate);
}

}  // namespace ph
