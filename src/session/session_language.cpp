#include "session/session_language.h"

#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/data/sql_catalogue.h"
#include "platform/errors.h"

#include <QStringList>

namespace ph::session {

namespace {

// Formats that read a four-digit day/month/year text as that day.
bool readsDayMonthYear(const QString& dateFormat) {
    static const QStringList formats{QStringLiteral("DD/MM/YYYY"), QStringLiteral("DD/MM/RRRR"),
                                     QStringLiteral("DD/MM/RR")};
    return formats.contains(dateFormat.trimmed(), Qt::CaseInsensitive);
}

}  // namespace

void checkSessionLanguage(Connection& connection) {
    Query q(connection);
    q.setSql(sqlText(QStringLiteral("session"), QStringLiteral("nls_session_parameters"), connection.engine()));
    const ResultSet result = q.open();
    const auto value = [&result](const char* column) {
        const int i = result.fieldIndex(QLatin1String(column));
        return i < 0 || result.rows.isEmpty() ? QString() : result.rows.first()[i].toString();
    };
    const QString numericCharacters = value("NUMERIC_CHARACTERS");
    const QString dateFormat = value("DATE_FORMAT");
    if (numericCharacters.startsWith(QLatin1Char(',')) && readsDayMonthYear(dateFormat)) return;
    throw Error(QStringLiteral("A sessão do banco de dados não está com as configurações de idioma que o relatório "
                               "usa: separador decimal \"%1\" (o relatório usa \",\") e formato de data \"%2\" "
                               "(o relatório usa \"DD/MM/YYYY\"). Verifique a variável NLS_LANG do cliente Oracle "
                               "e o procedimento VORTA.SET_NLS_PARAMETERS.")
                    .arg(numericCharacters.left(1), dateFormat));
}

}  // namespace ph::session
