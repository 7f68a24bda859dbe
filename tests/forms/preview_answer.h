#pragma once

#include "forms/preview7.h"
#include "support/window_test.h"

#include <QPointer>
#include <QTimer>

#include <functional>

namespace ph::test {

// Waits for a preview window to come up modally and to lay its report out,
// then hands it to `answer`, which should close it. The layout processes
// window events between pages, so a plain modal answer could come in the
// middle of it. Gives up (closing the window) after about five seconds.
class PreviewAnswer {
public:
    explicit PreviewAnswer(std::function<void(TCF_Preview7&)> answer)
        : answer_(std::move(answer)), modal_([this](QWidget* window) {
              preview_ = qobject_cast<TCF_Preview7*>(window);
              poll_.start();
          }) {
        poll_.setInterval(kPollMs);
        QObject::connect(&poll_, &QTimer::timeout, [this] { poll(); });
    }
    bool answered() const { return answered_; }

private:
    static constexpr int kPollMs = 10;

    void poll() {
        if (!preview_) {
            poll_.stop();
            return;
        }
        const bool laidOut = !preview_->viewer->generating() && preview_->viewer->pageCount() > 0;
        if (laidOut) {
            poll_.stop();
            answered_ = true;
            answer_(*preview_);
        } else if (--remaining_ <= 0) {
            poll_.stop();
            preview_->close();
        }
    }

    std::function<void(TCF_Preview7&)> answer_;
    QPointer<TCF_Preview7> preview_;
    QTimer poll_;
    int remaining_ = 5000 / kPollMs;
    bool answered_ = false;
    ModalAnswer modal_;
};

}  // namespace ph::test
