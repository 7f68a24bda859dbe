/*
 * Sends pointer and key input through the X server over a display connection of its own, separate
 * from Qt's. That connection stays null without xcb or XTEST, and the sending methods use it
 * unchecked, so callers ask available() first. Clicks, wheel turns and keys go through
 * sendAndWait(), which returns after Qt has received the events or the wait has timed out. A bare
 * moveTo() waits only for the server.
 */
#include "support/x_input.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Xlib's event-type macro, which would hide Qt's QEvent::KeyRelease.
#undef KeyRelease

#include <cctype>
#include <vector>

namespace ph::test {

namespace {

// Buttons 4 and 5 are the wheel's notches up and down.
constexpr unsigned kWheelUp = 4;
constexpr unsigned kWheelDown = 5;

// Counts the events of one type Qt received from the server: each reaches
// its window first, whichever widget it goes to then.
class EventCount : public QObject {
public:
    explicit EventCount(QEvent::Type type) : type_(type) { qApp->installEventFilter(this); }
    ~EventCount() override { qApp->removeEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A widget gets its own copy of the event after the window does; counting windows alone
        // keeps one click from counting twice.
        if (event->type() == type_ && watched->isWindowType()) ++count;
        return false;
    }

private:
    QEvent::Type type_;
};

unsigned xButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::MiddleButton: return 2;
    case Qt::RightButton: return 3;
    default: return 1;
    }
}

}  // namespace

XInput::XInput() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
    display_ = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (display_ && !XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

XInput::~XInput() {
    if (display_) XCloseDisplay(display_);
}

void XInput::moveTo(QPoint global) {
    // The server counts the screen's own pixels: on a scaled screen
    // (QT_SCALE_FACTOR) Qt's point is that many of them from the screen's corner.
    const QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QPoint corner = screen->geometry().topLeft();
    // Only the distance from the corner is scaled: with corner (1920, 0) and ratio 2, the point
    // (2020, 50) becomes (2120, 100).
    const QPoint native = corner + ((global - corner) * screen->devicePixelRatio());
    XTestFakeMotionEvent(display_, -1, native.x(), native.y(), CurrentTime);
    flush();
}

template <typename Send>
void XInput::sendAndWait(int type, int count, Send send) {
    // The counter must be installed before sending, or an early event could be missed. A timeout
    // is not reported, so it shows only in what the test checks next.
    EventCount received{QEvent::Type(type)};
    send();
    flush();
    static_cast<void>(QTest::qWaitFor([&] { return received.count >= count; }));
    // What the input set off (a changed row, its handlers) runs now.
    QCoreApplication::processEvents();
}

void XInput::turnWheel(int notches) {
    // For -3, button 5 is pressed and released three times and three wheel events are awaited.
    // Zero sends nothing and the wait ends at once.
    const unsigned button = notches > 0 ? kWheelUp : kWheelDown;
    sendAndWait(QEvent::Wheel, std::abs(notches), [&] {
        for (int n = 0; n < std::abs(notches); ++n) {
            XTestFakeButtonEvent(display_, button, True, CurrentTime);
            XTestFakeButtonEvent(display_, button, False, CurrentTime);
        }
    });
}

void XInput::click(Qt::MouseButton button) {
    sendAndWait(QEvent::MouseButtonRelease, 1, [&] {
        XTestFakeButtonEvent(display_, xButton(button), True, CurrentTime);
        XTestFakeButtonEvent(display_, xButton(button), False, CurrentTime);
    });
}

void XInput::clickAt(QPoint global, Qt::MouseButton button) {
    moveTo(global);
    // Gives Qt's event loop time to handle the move before the button goes down.
    QTest::qWait(20);
    click(button);
}

void XInput::typeKey(unsigned long keysym, Qt::KeyboardModifiers modifiers) {
    std::vector<KeyCode> held;
    if (modifiers & Qt::ShiftModifier) held.push_back(XKeysymToKeycode(display_, XK_Shift_L));
    if (modifiers & Qt::ControlModifier) held.push_back(XKeysymToKeycode(display_, XK_Control_L));
    const KeyCode key = XKeysymToKeycode(display_, keysym);
    // Each held modifier adds a release to wait for: Shift and Control with a key make three.
    // Modifiers go up in reverse order, after the key.
    sendAndWait(QEvent::KeyRelease, 1 + int(held.size()), [&] {
        for (KeyCode modifier : held) XTestFakeKeyEvent(display_, modifier, True, CurrentTime);
        XTestFakeKeyEvent(display_, key, True, CurrentTime);
        XTestFakeKeyEvent(display_, key, False, CurrentTime);
        for (auto m = held.rbegin(); m != held.rend(); ++m) XTestFakeKeyEvent(display_, *m, False, CurrentTime);
    });
}

void XInput::typeText(const char* text) {
    for (const char* c = text; *c; ++c) {
        const bool upper = std::isupper(static_cast<unsigned char>(*c)) != 0;
        // Letters are sent as their lower-case keysym, with Shift making the capital: 'A' becomes
        // 'a' with Shift held.
        const unsigned long keysym = *c == ' ' ? XK_space : static_cast<unsigned long>(std::tolower(*c));
        typeKey(keysym, upper ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

// XSync waits until the server has processed the requests, beyond merely sending them; False keeps
// events already queued on this connection.
void XInput::flush() { XSync(display_, False); }

}  // namespace ph::test
