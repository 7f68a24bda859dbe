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
// The functions keep the statements they run prepared while the connection
// is open, and finalize them from the connection's trace hook as it closes.
void registerHostFunctions(sqlite3* db, const QString& user);

// Finalizes every statement still prepared on a connection that is closing.
// Qt closes with sqlite3_close, which refuses while any statement is open; so
// whoever takes over the trace hook (sqlite3_trace_v2 replaces it) calls this
// on SQLITE_TRACE_CLOSE.
void finalizeStatements(sqlite3* db);
// Makes the trace hook call finalizeStatements as the connection closes, and
// nothing else: how registerHostFunctions leaves it, and how whoever took the
// hook over hands it back.
void finalizeStatementsOnClose(sqlite3* db);

// Oracle's TO_CHAR for numbers, for the masks the statements use (FM, 9, 0,
// D, G), with the session's decimal and group separators.
QString oracleNumberText(double value, const QString& format, QChar decimal, QChar group);

}  // namespace ph::hostdb
