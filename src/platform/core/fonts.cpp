#include "platform/core/fonts.h"

namespace ph {

namespace {

// Not a QString object of namespace scope: the lookup dialogs are made while
// the library is being loaded, possibly before such an object is.
QString replacement() { return QStringLiteral("Liberation Sans"); }

QStringList substitutedFamilies() { return {QStringLiteral("MS Sans Serif"), QStringLiteral("Arial")}; }

// Always a copy of its own: a QString made from a literal only refers to it.
QString ownedText(QStringView text) { return QString(text.data(), text.size()); }

}  // namespace

QFont fontOfFamilies(std::initializer_list<QStringView> families) {
    QStringList owned;
    for (QStringView family : families) {
        owned << ownedText(family);
        // Qt turns to a family's substitutes only when nothing else comes up,
        // and for Latin text the first font of the script always does (a
        // serif on many desktops): the replacement follows the family it
        // stands in for in the font's own list.
        if (substitutedFamilies().contains(owned.last(), Qt::CaseInsensitive)) owned << ownedText(replacement());
    }
    owned.removeDuplicates();
    QFont font(owned.value(0));
    font.setFamilies(owned);
    return font;
}

QFont fontOfFamily(QStringView family) { return fontOfFamilies({family}); }

void substituteFonts() {
    for (const QString& family : substitutedFamilies()) {
        if (!QFont::substitutes(family).contains(replacement(), Qt::CaseInsensitive))
            QFont::insertSubstitution(family, replacement());
    }
}

void removeFontSubstitutes() {
    for (const QString& family : substitutedFamilies()) {
        QStringList others = QFont::substitutes(family);
        const auto isOurs = [](const QString& f) { return f.compare(replacement(), Qt::CaseInsensitive) == 0; };
        if (others.removeIf(isOurs) == 0) continue;
        QFont::removeSubstitutions(family);
        if (!others.isEmpty()) QFont::insertSubstitutions(family, others);
    }
}

}  // namespace ph
