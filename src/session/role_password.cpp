/*
 * Fetches the role password from the environment and matches it against an identifier pattern
 * before returning it. The connect hook of the data module splices the result into a statement.
 */
#include "session/role_password.h"

#include "platform/errors.h"

#include <QRegularExpression>

namespace ph::session {

QString rolePassword() {
    QString value = qEnvironmentVariable(kRolePasswordVariable);
    // An unset variable and an empty one are treated alike. The error texts name the variable, not
    // its value.
    if (value.isEmpty())
        throw Error(QStringLiteral("A senha do papel VORTA_USER não está configurada (variável de ambiente %1).")
                        .arg(QLatin1String(kRolePasswordVariable)));
    // What Oracle takes as an unquoted password: a letter, then letters, digits, _, $ and #.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*$"));
    if (!identifier.match(value).hasMatch())
        throw Error(QStringLiteral("A senha do papel VORTA_USER configurada em %1 contém caracteres não permitidos "
                                   "(use apenas letras, dígitos, _, $ e #, começando por uma letra).")
                        .arg(QLatin1String(kRolePasswordVariable)));
    return value;
}

}  // namespace ph::session
