/*
 * Quotes a text for SQL: it's becomes 'it''s', and empty text becomes ''.
 */
#include "platform/data/sql_literal.h"

namespace ph {

QString sqlStringLiteral(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace ph
