/*
 * Judges a database session by what it does with sample values: one catalogue statement, picked
 * for the connection's engine, is run, and its first row is compared with a fixed day and a fixed
 * text. A statement the database refuses is reported at once. Wrong values are gathered first, so
 * that a single error names them all, and a session that passes returns without a word.
 */
#include "session/session_language.h"

#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/data/sql_catalogue.h"
#include "platform/errors.h"

#include <QDate>
#include <QStringList>

namespace ph::session {

namespace {

// What a session set up as the report needs gives back for the statement's
// text '25/03/2026' and number 0.5.
const QDate kDayRead(2026, 3, 25);
constexpr const char* kNumberWritten = "0,5";

constexpr const char* kAdvice =
    "Verifique a variável NLS_LANG do cliente Oracle e o procedimento VORTA.SET_NLS_PARAMETERS.";

// A missing column or a result without rows gives an empty text, which the comparison with "0,5"
// then reports as wrong.
QString columnText(const ResultSet& result, const char* column) {
    const int i = result.fieldIndex(QLatin1String(column));
    return i < 0 || result.rows.isEmpty() ? QString() : result.rows.first()[i].toString();
}

// A null cell also gives an invalid QDateTime, so no row, no column and no value all count as a
// day not read.
QDateTime columnDate(const ResultSet& result, const char* column) {
    const int i = result.fieldIndex(QLatin1String(column));
    return i < 0 || result.rows.isEmpty() || result.rows.first()[i].isNull() ? QDateTime()
                                                                             : result.rows.first()[i].toDateTime();
}

}  // namespace

void checkSessionLanguage(Connection& connection) {
    Query q(connection);
    q.setSql(sqlText(QStringLiteral("session"), QStringLiteral("idioma_sessao"), connection.engine()));
    ResultSet result;
    try {
        result = q.open();
    } catch (const DatabaseError& e) {
        // Day 25 cannot be a month, so a session that reads the month first has no valid date to
        // return. Both texts go into one arg() call: with chained calls, a "%2" inside the
        // database's message would be taken for a placeholder.
        throw Error(QStringLiteral("A sessão do banco de dados não converte a data '25/03/2026' como dia/mês/ano, "
                                   "como o relatório precisa: %1. %2")
                        .arg(e.message(), QString::fromUtf8(kAdvice)));
    }
    const QDateTime dayRead = columnDate(result, "DATA_LIDA");
    const QString numberWritten = columnText(result, "NUMERO_ESCRITO");
    QStringList wrong;
    if (dayRead != naiveDateTime(kDayRead))
        wrong << QStringLiteral(
                     "a data '25/03/2026' foi lida como \"%1\" (formato de data da sessão \"%2\"; o "
                     "relatório usa \"DD/MM/YYYY\")")
                     .arg(dayRead.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), columnText(result, "FORMATO_DATA"));
    if (numberWritten != QLatin1String(kNumberWritten))
        wrong << QStringLiteral(
                     "o número 0,5 foi escrito como \"%1\" (o relatório usa a vírgula como separador "
                     "decimal)")
                     .arg(numberWritten);
    if (wrong.isEmpty()) return;
    throw Error(QStringLiteral("A sessão do banco de dados não está com as configurações de idioma que o relatório "
                               "usa: %1. %2")
                    .arg(wrong.join(QStringLiteral("; ")), QString::fromUtf8(kAdvice)));
}

}  // namespace ph::session
