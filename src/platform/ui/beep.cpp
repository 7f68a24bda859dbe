/*
 * Routes each beep to one replaceable function shared by the whole process, and to Qt's own beep
 * while that function is empty.
 */
#include "platform/ui/beep.h"

#include <QApplication>

#include <utility>

namespace ph {

namespace {

std::function<void()>& installedHandler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

void beep() {
    const std::function<void()>& handler = installedHandler();
    if (handler) handler();
    else QApplication::beep();
}

std::function<void()> setBeepHandler(std::function<void()> handler) {
    return std::exchange(installedHandler(), std::move(handler));
}

}  // namespace ph
