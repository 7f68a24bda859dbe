#pragma once

#include <QString>

namespace ph {

// The accented letters of Portuguese and its neighbours, and the same
// letters without accents, place by place: what a comparison that ignores
// accents maps, in the program or in the database's TRANSLATE.
const QString& accentedLetters();
const QString& plainLetters();

// The text with each accented letter replaced by its plain one; every other
// character stays, so positions in the result are positions in the text.
QString withoutAccents(const QString& text);

}  // namespace ph
