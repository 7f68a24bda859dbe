/*
 * Registers and withdraws one replacement font for a fixed list of families in Qt's process-wide
 * substitution table.
 */
#include "platform/ui/fonts.h"

#include <QFont>
#include <QStringList>

namespace ph {

namespace {

const QString kReplacement = QStringLiteral("Liberation Sans");

QStringList substitutedFamilies() { return {QStringLiteral("MS Sans Serif"), QStringLiteral("Arial")}; }

}  // namespace

void substituteFonts() {
    for (const QString& family : substitutedFamilies()) {
        if (!QFont::substitutes(family).contains(kReplacement, Qt::CaseInsensitive)) QFont::insertSubstitution(family, kReplacement);
    }
}

void removeFontSubstitutes() {
    for (const QString& family : substitutedFamilies()) {
        QStringList others = QFont::substitutes(family);
        const auto isOurs = [](const QString& f) { return f.compare(kReplacement, Qt::CaseInsensitive) == 0; };
        if (others.removeIf(isOurs) == 0) continue;
        // Qt drops a family's substitutes only as a whole, so the others, saved above, are put
        // back. Families without our entry were skipped untouched.
        QFont::removeSubstitutions(family);
        if (!others.isEmpty()) QFont::insertSubstitutions(family, others);
    }
}

}  // namespace ph
