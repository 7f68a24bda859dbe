#pragma once

#include <QPoint>

struct _XDisplay;  // Xlib's Display

namespace ph::test {

// Pointer input made by the X server itself (the XTEST extension), as a
// user's mouse makes it: Qt receives it from the server like any other, with
// its own routing of the event (focus by wheel, propagation to the parent).
// Works only under the xcb platform; available() tells.
class XInput {
public:
    XInput();
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    bool available() const { return display_ != nullptr; }
    // Moves the pointer to a point of the screen (Qt's global coordinates).
    void moveTo(QPoint global);
    // Turns the wheel by whole notches: positive away from the user (up),
    // negative towards.
    void turnWheel(int notches);

private:
    void flush();

    ::_XDisplay* display_ = nullptr;
};

}  // namespace ph::test
