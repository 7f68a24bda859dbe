#pragma once

#include <QString>

namespace ph {

// What an operating-system error number means, in the user's language
// ("Arquivo não encontrado"); the system's own text for a rare one.
QString systemErrorText(int error);

#ifdef _WIN32
// The same for a Windows error code (GetLastError).
QString windowsErrorText(unsigned long error);
#endif

}  // namespace ph
