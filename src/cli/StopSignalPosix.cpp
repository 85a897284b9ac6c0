/*
 * Blocks the stop signals in the constructing thread, so that threads started later inherit the
 * mask, and takes them with sigwait on one waiter thread. onStop therefore runs as ordinary code,
 * without the limits of a signal handler.
 */
#include "cli/StopSignal.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

namespace ctl::cli {

struct StopSignalWatcher::State {
    sigset_t signals;
    sigset_t previous;
    std::atomic<bool> ending{false};
    std::thread waiter;
};

StopSignalWatcher::StopSignalWatcher(std::function<void()> onStop) : state_(std::make_unique<State>()) {
    sigemptyset(&state_->signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&state_->signals, signal);
    pthread_sigmask(SIG_BLOCK, &state_->signals, &state_->previous);
    state_->waiter = std::thread([state = state_.get(), onStop = std::move(onStop)] {
        for (;;) {
            int received = 0;
            if (sigwait(&state->signals, &received) != 0) continue;
            if (state->ending) return;
            onStop();
        }
    });
}

StopSignalWatcher::~StopSignalWatcher() {
    // Wakes the waiter, which then ends.
    state_->ending = true;
    pthread_kill(state_->waiter.native_handle(), SIGTERM);
    state_->waiter.join();
    // Restored after the join, and for the calling thread alone, so destroy the watcher on the
    // thread that created it.
    pthread_sigmask(SIG_SETMASK, &state_->previous, nullptr);
}

} // namespace ctl::cli
