/*
 * Blocks SIGINT and SIGTERM and leaves them to one waiter thread, whose sigwait returns on either
 * and calls onStop once; the destructor wakes and joins that thread before it unblocks them.
 */
#include "cli/StopSignal.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

namespace ctl::cli {

struct StopSignalWatcher::State {
    sigset_t signals;
    std::thread waiter;
};

StopSignalWatcher::StopSignalWatcher(std::function<void()> onStop) : state_(std::make_unique<State>()) {
    sigemptyset(&state_->signals);
    sigaddset(&state_->signals, SIGINT);
    sigaddset(&state_->signals, SIGTERM);
    // Has to come before the thread is created: a new thread inherits the mask, and sigwait needs
    // its signals blocked.
    pthread_sigmask(SIG_BLOCK, &state_->signals, nullptr);
    state_->waiter = std::thread([signals = state_->signals, onStop = std::move(onStop)] {
        int received = 0;
        sigwait(&signals, &received);
        onStop();
    });
}

StopSignalWatcher::~StopSignalWatcher() {
    // Wakes the waiter if the command ended some other way.
    pthread_kill(state_->waiter.native_handle(), SIGTERM);
    state_->waiter.join();
    pthread_sigmask(SIG_UNBLOCK, &state_->signals, nullptr);
}

} // namespace ctl::cli
