#pragma once

#include <thread>

namespace ph::library {

// For the export tool's process: a signal that ends it (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT and the others sent to end a process) removes the
// temporary files (removeNamedTemporariesForGood) and then end the process
// as the signal would have. Made first in main, before any other thread, so
// that only its watcher thread ever receives these signals. On Windows the
// console's control events (Ctrl+C, Ctrl+Break, the console closing, logoff,
// shutdown) do the same through a console control handler.
class SignalCleanup {
public:
    SignalCleanup();
    ~SignalCleanup();
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

#ifndef _WIN32
private:
    int signals_ = -1;  // signalfd
    int stop_ = -1;  // eventfd that ends the watcher
    std::thread watcher_;
#endif
};

}  // namespace ph::library
