#include "core/link/LoopWaiter.h"

#include <windows.h>

#include <algorithm>

namespace ctl::detail {

// An auto-reset event: a wake() that comes while the loop is awake is kept for its
// next wait, as the eventfd's count is on Linux.
struct LoopWaiter::System {
    HANDLE event = nullptr;
};

LoopWaiter::LoopWaiter() : system_(std::make_unique<System>()) {
    system_->event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

LoopWaiter::~LoopWaiter() {
    if (system_->event) CloseHandle(system_->event);
}

bool LoopWaiter::canWake() const { return system_->event != nullptr; }
bool LoopWaiter::canWatch() const { return false; }

void LoopWaiter::wake() {
    if (system_->event) SetEvent(system_->event);
}

bool LoopWaiter::wait(std::span<const int> watched, std::vector<char>& ready, std::optional<Micros> timeout) {
    ready.assign(watched.size(), 0);
    // Whole milliseconds, rounded down: the loop spins what is left before a due
    // event, so a wait that ends up to a millisecond early costs a little CPU, where
    // one that ended late would make every event late.
    DWORD milliseconds = INFINITE;
    if (timeout) {
        const Micros wanted = *timeout > 0 ? *timeout / 1000 : 0;
        milliseconds = static_cast<DWORD>(std::min<Micros>(wanted, INFINITE - 1));
    }
    if (!system_->event) {
        Sleep(milliseconds == INFINITE ? 1 : milliseconds);
        return false;
    }
    return WaitForSingleObject(system_->event, milliseconds) != WAIT_TIMEOUT;
}

} // namespace ctl::detail
