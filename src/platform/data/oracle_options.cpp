#include "platform/data/oracle_options.h"

#include "platform/errors.h"

namespace ph {

int prefetchRowsOf(const QString& text) {
    if (text.trimmed().isEmpty()) return kDefaultPrefetchRows;
    bool ok = false;
    const int rows = text.trimmed().toInt(&ok);
    if (!ok || rows < 1 || rows > kMaxPrefetchRows)
        throw Error(QStringLiteral("O valor de %1 nas configurações de conexão (\"%2\") não é válido: "
                                   "informe um número inteiro de 1 a %3.")
                        .arg(QLatin1String(kPrefetchRowsParam), text)
                        .arg(kMaxPrefetchRows));
    return rows;
}

QString oracleConnectOptions(const QString& prefetchRows) {
    const int rows = prefetchRowsOf(prefetchRows);
    // No memory cap: the client would stop at whichever limit comes first,
    // and the report's widest rows (chamber captions, observations in
    // AL32UTF8) would cut the row count well below the one asked for.
    return QStringLiteral("OCI_ATTR_PREFETCH_ROWS=%1;OCI_ATTR_PREFETCH_MEMORY=0").arg(rows);
}

}  // namespace ph
