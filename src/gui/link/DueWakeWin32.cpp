#include "gui/link/DueWake.h"

#include <QWinEventNotifier>

#include <windows.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace ctl {

struct DueWake::System {
    HANDLE timer = nullptr;
    std::unique_ptr<QWinEventNotifier> notifier;
};

DueWake::DueWake(QObject* context, std::function<void()> onWake) : system_(std::make_unique<System>()) {
    // A high-resolution timer where the system has them (Windows 10 1803 on), else a
    // plain one, which keeps the system's timer tick.
    system_->timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!system_->timer) system_->timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    system_->notifier = std::make_unique<QWinEventNotifier>(system_->timer, context);
    QObject::connect(system_->notifier.get(), &QWinEventNotifier::activated, context, [onWake] { onWake(); });
}

DueWake::~DueWake() {
    system_->notifier.reset();
    if (system_->timer) CloseHandle(system_->timer);
}

void DueWake::armAt(Clock::time_point when) {
    // Relative due times are negative, in units of 100 ns.
    const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(when - Clock::now()).count();
    LARGE_INTEGER due;
    due.QuadPart = -std::max<LONGLONG>(wait / 100, 1);
    SetWaitableTimer(system_->timer, &due, 0, nullptr, nullptr, FALSE);
}

void DueWake::disarm() { CancelWaitableTimer(system_->timer); }

} // namespace ctl
