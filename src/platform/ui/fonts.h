#pragma once

namespace ph {

// The window layouts name "MS Sans Serif" and Arial; both are drawn with
// Liberation Sans, which has Arial's metrics. Called once at start-up; calling
// it again changes nothing.
void substituteFonts();
// Takes those substitutions out of the process again, leaving any other
// substitute of the two families as it was.
void removeFontSubstitutes();

}  // namespace ph
