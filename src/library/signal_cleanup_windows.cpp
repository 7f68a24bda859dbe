#include "library/signal_cleanup.h"

#include "platform/files/pending_file.h"

#include <windows.h>

namespace ph::library {

namespace {

// Runs on a thread the system starts for the event; returning FALSE lets the
// next handler, in the end the default one, end the process.
BOOL WINAPI onConsoleEvent(DWORD) {
    removeNamedTemporariesForGood();
    return FALSE;
}

}  // namespace

SignalCleanup::SignalCleanup() { SetConsoleCtrlHandler(onConsoleEvent, TRUE); }

SignalCleanup::~SignalCleanup() { SetConsoleCtrlHandler(onConsoleEvent, FALSE); }

}  // namespace ph::library
