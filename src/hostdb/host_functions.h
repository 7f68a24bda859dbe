#pragma once

#include <QString>
#include <sqlite3.h>

namespace ph::hostdb {

// Registers the host's packages and functions on one connection, with the
// session state (user, company, role, national-language settings) owned by it:
//   PKG_VORTA_SET_EMPRESA(code), PKG_VORTA_GET_EMPRESA(), SET_NLS_PARAMETERS(),
//   SET_ROLE(role, password), PERMISSAO_EMPRESA(code), USER_NAME(), SYSDATE(),
//   DIFERENCA_DATA_HORA(from, to), HORAS(interval), TO_CHAR(number, format),
//   TO_DATE(text), CONCATENA_DESTINO(record [, band]),
//   CONCATENA_ANOMALIAS_PONTO_CTRL(record, point, x, y, band),
//   NOME_PECUARISTA_LOTE(lot), PROPRIEDADE_RURAL_LOTE(lot).
void registerHostFunctions(sqlite3* db, const QString& user);

// Oracle's TO_CHAR for numbers, for the masks the statements use (FM, 9, 0,
// D, G), with the session's decimal and group separators.
QString oracleNumberText(double value, const QString& format, QChar decimal, QChar group);

}  // namespace ph::hostdb
