#include "cli/StopSignal.h"

#include <windows.h>

#include <mutex>

namespace ctl::cli {
namespace {

std::mutex handlerMutex;
std::function<void()>* activeHandler = nullptr;

// Runs on a thread the system starts for the console event.
BOOL WINAPI onConsoleEvent(DWORD) {
    std::lock_guard lock(handlerMutex);
    if (activeHandler) (*activeHandler)();
    return TRUE; // handled: the process is not ended at once
}

} // namespace

struct StopSignalWatcher::State {
    std::function<void()> onStop;
};

StopSignalWatcher::StopSignalWatcher(std::function<void()> onStop)
    : state_(std::make_unique<State>(State{std::move(onStop)})) {
    std::lock_guard lock(handlerMutex);
    activeHandler = &state_->onStop;
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

StopSignalWatcher::~StopSignalWatcher() {
    ::SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    std::lock_guard lock(handlerMutex);
    activeHandler = nullptr;
}

} // namespace ctl::cli
