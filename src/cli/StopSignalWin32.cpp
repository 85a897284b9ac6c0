#include "cli/StopSignal.h"

#include <windows.h>

#include <mutex>

namespace ctl::cli {
namespace {

// The system ends a process this long after its console was closed (5 s), its user
// logged off or the machine shuts down; the handler gives the command most of it.
constexpr DWORD kCloseGraceMs = 4000;

std::mutex handlerMutex;
std::function<void()>* activeHandler = nullptr; // under handlerMutex
HANDLE finished = nullptr;                        // set when the watcher goes away

bool endsTheProcess(DWORD event) {
    return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

// Runs on a thread the system starts for the console event.
BOOL WINAPI onConsoleEvent(DWORD event) {
    HANDLE waitFor = nullptr;
    {
        std::lock_guard lock(handlerMutex);
        if (!activeHandler) return FALSE; // the next handler (the system's) ends the process
        (*activeHandler)();
        if (endsTheProcess(event)) waitFor = finished;
    }
    if (waitFor) ::WaitForSingleObject(waitFor, kCloseGraceMs);
    return TRUE; // handled: Ctrl+C and Ctrl+Break do not end the process at once
}

} // namespace

struct StopSignalWatcher::State {
    std::function<void()> onStop;
};

StopSignalWatcher::StopSignalWatcher(std::function<void()> onStop)
    : state_(std::make_unique<State>(State{std::move(onStop)})) {
    std::lock_guard lock(handlerMutex);
    if (!finished) finished = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::ResetEvent(finished);
    activeHandler = &state_->onStop;
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

StopSignalWatcher::~StopSignalWatcher() {
    std::lock_guard lock(handlerMutex);
    activeHandler = nullptr;
    ::SetEvent(finished); // a closed console's handler may now let the process end
    ::SetConsoleCtrlHandler(onConsoleEvent, FALSE);
}

} // namespace ctl::cli
