#pragma once

// Helpers for tests that drive real windows, offscreen or under X.

#include "platform/ui/beep.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace ph::test {

// Counts beeps while it lives.
class BeepCounter {
public:
    BeepCounter() : previous_(setBeepHandler([this] { ++count_; })) {}
    ~BeepCounter() { setBeepHandler(std::move(previous_)); }
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;

    int count() const { return count_; }
    // The beeps since the last call.
    int take() { return std::exchange(count_, 0); }

private:
    int count_ = 0;
    std::function<void()> previous_;
};

// Records the message boxes asked for while it lives and answers each with
// one button, without showing a window.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok)
        : previous_(setMessageBoxHandler([this, answer](const MessageBoxRequest& r) {
              requests_.append(r);
              return answer;
          })) {}
    ~MessageBoxRecorder() { setMessageBoxHandler(std::move(previous_)); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const QList<MessageBoxRequest>& requests() const { return requests_; }

private:
    QList<MessageBoxRequest> requests_;
    MessageBoxHandler previous_;
};

// A double click as the mouse makes it: press, release, a second press that
// is the double click, and its release, which reaches the widget only if it
// is still shown (a double click that closes a dialog ends elsewhere).
inline void doubleClick(QWidget* widget, QPoint pos) {
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    if (widget->isVisible()) QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// Waits, while the code under test runs its own modal loop, for a modal
// window to become active and hands it to `answer` (which should close it).
// Polls every few milliseconds and gives up after `timeoutMs`; answered()
// tells whether the window came.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> answer, int timeoutMs = 5000)
        : answer_(std::move(answer)), remaining_(timeoutMs / kPollMs) {
        timer_.setInterval(kPollMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    bool answered() const { return answered_; }

private:
    static constexpr int kPollMs = 10;

    void poll() {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer_.stop();
            answered_ = true;
            answer_(modal);
        } else if (--remaining_ <= 0) {
            timer_.stop();
        }
    }

    std::function<void(QWidget*)> answer_;
    int remaining_;
    bool answered_ = false;
    QTimer timer_;
};

}  // namespace ph::test
