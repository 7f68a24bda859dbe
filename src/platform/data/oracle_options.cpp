#include "platform/data/oracle_options.h"

#include "platform/errors.h"

namespace ph {

namespace {

// Room for the widest row of the report's statements, with margin: the
// client stops at whichever of the two limits comes first, and the driver's
// own default of 10 KiB would cut the prefetch to a few dozen rows.
constexpr int kPrefetchBytesPerRow = 1024;

}  // namespace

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
    return QStringLiteral("OCI_ATTR_PREFETCH_ROWS=%1;OCI_ATTR_PREFETCH_MEMORY=%2").arg(rows).arg(rows * kPrefetchBytesPerRow);
}

}  // namespace ph
