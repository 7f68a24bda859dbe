/*
 * Looks a character up in one table of letters and takes the plain letter at the same index in
 * another.
 */
#include "platform/core/accents.h"

namespace ph {

namespace {

// Both tables must keep equal length and order.
const QString kAccented = QStringLiteral("ÁÀÂÃÄÅÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑÝáàâãäåéèêëíìîïóòôõöúùûüçñýÿ");
const QString kPlain = QStringLiteral("AAAAAAEEEEIIIIOOOOOUUUUCNYaaaaaaeeeeiiiiooooouuuucnyy");

}  // namespace

const QString& accentedLetters() { return kAccented; }

const QString& plainLetters() { return kPlain; }

QString withoutAccents(const QString& text) {
    QString plain = text;
    for (QChar& c : plain)
        if (const qsizetype at = kAccented.indexOf(c); at >= 0) c = kPlain[at];
    return plain;
}

}  // namespace ph
