// Windows has no X server: the input is never available, and the tests that
// need it skip.
#include "support/x_input.h"

namespace ph::test {

XInput::XInput() = default;
XInput::~XInput() = default;
void XInput::moveTo(QPoint) {}
void XInput::turnWheel(int) {}
void XInput::click(Qt::MouseButton) {}
void XInput::clickAt(QPoint, Qt::MouseButton) {}
void XInput::typeKey(unsigned long, Qt::KeyboardModifiers) {}
void XInput::typeText(const char*) {}
void XInput::flush() {}

}  // namespace ph::test
