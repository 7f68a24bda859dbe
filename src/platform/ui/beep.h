#pragma once

#include <functional>

namespace ph {

// The system's default beep, which refused keystrokes sound.
void beep();

// Installs what beep() does; an empty function restores the system beep.
// Returns the function it replaces. Tests count beeps with it.
std::function<void()> setBeepHandler(std::function<void()> handler);

}  // namespace ph
