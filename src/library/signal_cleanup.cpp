#include "library/signal_cleanup.h"

#include "platform/files/pending_file.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace ph::library {

namespace {

sigset_t endingSignals() {
    sigset_t set;
    sigemptyset(&set);
    // Every signal sent to end a process that a process may catch. The ones
    // a fault raises in the faulting thread (SIGSEGV, SIGPIPE, SIGXFSZ) are
    // left alone: a write past a limit is an error the export reports.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU})
        sigaddset(&set, signal);
    return set;
}

[[noreturn]] void endAsTheSignalWould(int signal) {
    removeNamedTemporariesForGood();
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

}  // namespace

SignalCleanup::SignalCleanup() {
    const sigset_t set = endingSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
    signals_ = ::signalfd(-1, &set, SFD_CLOEXEC);
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    if (signals_ < 0 || stop_ < 0) {
        // Nobody could watch them: they keep their usual effect.
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        return;
    }
    watcher_ = std::thread([this] {
        pollfd watched[] = {{signals_, POLLIN, 0}, {stop_, POLLIN, 0}};
        while (::poll(watched, 2, -1) >= 0 || errno == EINTR) {
            if (watched[1].revents) return;
            signalfd_siginfo received{};
            if (watched[0].revents && ::read(signals_, &received, sizeof received) == sizeof received)
                endAsTheSignalWould(int(received.ssi_signo));
        }
    });
}

SignalCleanup::~SignalCleanup() {
    if (watcher_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(stop_, &one, sizeof one);
        watcher_.join();
    }
    if (signals_ >= 0) ::close(signals_);
    if (stop_ >= 0) ::close(stop_);
    const sigset_t set = endingSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace ph::library
