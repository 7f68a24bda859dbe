#pragma once

#include "platform/core/event.h"

#include <exception>
#include <utility>

namespace ph {

// Tells the user about an error that escaped an event handler: the silent
// abort shows nothing, any other error shows the standard error box with its
// text.
void reportEventError(const std::exception_ptr& error) noexcept;

// Runs one event handler on behalf of Qt (a signal, a paint, key or focus
// event): no exception may travel back into Qt's event loop, so an escaping
// error is reported here and only ends this event. Returns whether the handler
// ran to its end.
//
// Handlers that call one another directly (a menu item performing a button's
// click) do so through the event itself, so their errors reach the outer
// handler as they would in a direct call.
template <typename Handler>
bool dispatch(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        reportEventError(std::current_exception());
        return false;
    }
}

// Raises a control's event from Qt, through the dispatcher.
template <typename... Params, typename... Args>
bool raiseEvent(const Event<void(Params...)>& event, Args&&... args) noexcept {
    return dispatch([&] { event(std::forward<Args>(args)...); });
}

}  // namespace ph
