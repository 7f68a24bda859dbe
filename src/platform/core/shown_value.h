#pragma once

#include <QString>

namespace ph {

// A value a message repeats to the user (a bad option, a list line that is
// not a number): whole up to 80 characters, else its first 80 and "…", so
// that a pasted page never fills a message box or a terminal.
QString shownValue(const QString& value);

}  // namespace ph
