#include "support/x_input.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace ph::test {

namespace {

// Buttons 4 and 5 are the wheel's notches up and down.
constexpr unsigned kWheelUp = 4;
constexpr unsigned kWheelDown = 5;

// Counts the turns of the wheel Qt received from the server: each reaches
// its window first, whichever widget it goes to then.
class WheelCount : public QObject {
public:
    WheelCount() { qApp->installEventFilter(this); }
    ~WheelCount() override { qApp->removeEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel && watched->isWindowType()) ++count;
        return false;
    }
};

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
    XTestFakeMotionEvent(display_, -1, global.x(), global.y(), CurrentTime);
    flush();
}

void XInput::turnWheel(int notches) {
    const unsigned button = notches > 0 ? kWheelUp : kWheelDown;
    WheelCount received;
    for (int n = 0; n < std::abs(notches); ++n) {
        XTestFakeButtonEvent(display_, button, True, CurrentTime);
        XTestFakeButtonEvent(display_, button, False, CurrentTime);
    }
    flush();
    static_cast<void>(QTest::qWaitFor([&] { return received.count >= std::abs(notches); }));
    // What the turns set off (a changed row, its handlers) runs now.
    QCoreApplication::processEvents();
}

void XInput::flush() { XSync(display_, False); }

}  // namespace ph::test
