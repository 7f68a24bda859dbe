#pragma once

#include <QPoint>
#include <Qt>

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
    // Presses and releases a button of the mouse where the pointer is.
    void click(Qt::MouseButton button = Qt::LeftButton);
    // Moves the pointer to a point of the screen and clicks there.
    void clickAt(QPoint global, Qt::MouseButton button = Qt::LeftButton);
    // Presses and releases a key (an X keysym, as XK_Return or 'a'),
    // holding the modifiers (Shift, Control) meanwhile.
    void typeKey(unsigned long keysym, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types the characters of a text of letters, digits and blanks.
    void typeText(const char* text);

private:
    void flush();
    // Waits until Qt has received `count` events of a type from the server.
    template <typename Send>
    void sendAndWait(int type, int count, Send send);

    ::_XDisplay* display_ = nullptr;
};

}  // namespace ph::test
