#pragma once

#include <functional>
#include <utility>

namespace ph {

// A single-handler event, as the window framework has them: a handler can be
// read, saved, replaced or cleared; raising an event without a handler does
// nothing.
template <typename Signature>
class Event;

template <typename... Args>
class Event<void(Args...)> {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event& operator=(Handler handler) {
        handler_ = std::move(handler);
        return *this;
    }

    const Handler& handler() const { return handler_; }
    explicit operator bool() const { return static_cast<bool>(handler_); }

    void operator()(Args... args) const {
        if (handler_) handler_(std::forward<Args>(args)...);
    }

private:
    Handler handler_;
};

}  // namespace ph
