#pragma once

namespace ph {

// The window layouts name "MS Sans Serif" and Arial; both are drawn with
// Liberation Sans, which has Arial's metrics. Called once at start-up; calling
// it again changes nothing.
void substituteFonts();

}  // namespace ph
