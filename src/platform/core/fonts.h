#pragma once

#include <QFont>
#include <QStringList>
#include <QStringView>

namespace ph {

// A font of the given families. Qt's font cache keeps the family names of
// every font drawn for as long as the application lives, which may be longer
// than this library stays loaded: the names are copied out of the library's
// constant data so that nothing in the cache points into unloaded memory.
// A family the layouts name that a system may lack ("MS Sans Serif", Arial)
// is followed by its metric-compatible replacement, whatever the platform's
// own font matching would pick.
QFont fontOfFamilies(std::initializer_list<QStringView> families);
QFont fontOfFamily(QStringView family);

// The window layouts name "MS Sans Serif" and Arial; both are drawn with
// Liberation Sans, which has Arial's metrics. Called once at start-up; calling
// it again changes nothing.
void substituteFonts();
// Takes those substitutions out of the process again, leaving any other
// substitute of the two families as it was.
void removeFontSubstitutes();

}  // namespace ph
