#include "platform/ui/fonts.h"

#include <QFont>
#include <QStringList>

namespace ph {

void substituteFonts() {
    const QString replacement = QStringLiteral("Liberation Sans");
    for (const QString& family : {QStringLiteral("MS Sans Serif"), QStringLiteral("Arial")}) {
        if (!QFont::substitutes(family).contains(replacement, Qt::CaseInsensitive)) QFont::insertSubstitution(family, replacement);
    }
}

}  // namespace ph
