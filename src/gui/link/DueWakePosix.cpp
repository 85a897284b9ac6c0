/*
 * Turns a kernel timer into a callback on Qt's event loop. Arming sets an absolute expiry on the
 * descriptor, which then becomes readable, and the notifier calls the handler. If the descriptor
 * cannot be created, a QTimer takes over, and arming and disarming go to it instead.
 */
#include "gui/link/DueWake.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/timerfd.h>
#include <unistd.h>

namespace ctl {

// The steady clock is CLOCK_MONOTONIC on Linux, so its time points are the timerfd's.
struct DueWake::System {
    int fd = -1;
    // The context is also the parent of the notifier or timer, so this object must be destroyed
    // before the context, or both would delete it.
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> fallback; // where no timerfd can be made: Qt's precise timer
};

DueWake::DueWake(QObject* context, std::function<void()> onWake) : system_(std::make_unique<System>()) {
    system_->fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (system_->fd >= 0) {
        system_->notifier = std::make_unique<QSocketNotifier>(system_->fd, QSocketNotifier::Read, context);
        QObject::connect(system_->notifier.get(), &QSocketNotifier::activated, context, [this, onWake] {
            std::uint64_t expirations = 0;
            // Reading clears the readiness; otherwise the notifier would keep firing. It comes
            // before onWake(), which may arm again and whose new expiry must not be swallowed.
            [[maybe_unused]] const ssize_t got = ::read(system_->fd, &expirations, sizeof expirations);
            onWake();
        });
    } else {
        system_->fallback = std::make_unique<QTimer>(context);
        system_->fallback->setSingleShot(true);
        system_->fallback->setTimerType(Qt::PreciseTimer);
        QObject::connect(system_->fallback.get(), &QTimer::timeout, context, onWake);
    }
}

DueWake::~DueWake() {
    // The notifier goes first, so Qt never watches a closed descriptor.
    system_->notifier.reset();
    if (system_->fd >= 0) ::close(system_->fd);
}

void DueWake::armAt(Clock::time_point when) {
    if (system_->fallback) {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now());
        // Whole milliseconds, cut off: 2.7 ms waits 2, and a past time gives 0.
        system_->fallback->start(static_cast<int>(std::max<std::int64_t>(wait.count(), 0)));
        return;
    }
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    itimerspec due{};
    // A time already past (or 0, which would disarm) fires at once.
    const std::int64_t at = std::max<std::int64_t>(since, 1);
    // For example, 2'500'000'000 ns becomes 2 s and 500'000'000 ns. The interval stays zero, so
    // the timer fires once.
    due.it_value.tv_sec = static_cast<time_t>(at / 1'000'000'000);
    due.it_value.tv_nsec = static_cast<long>(at % 1'000'000'000);
    timerfd_settime(system_->fd, TFD_TIMER_ABSTIME, &due, nullptr);
}

void DueWake::disarm() {
    if (system_->fallback) {
        system_->fallback->stop();
        return;
    }
    // An all-zero expiry time stops a timerfd.
    const itimerspec off{};
    timerfd_settime(system_->fd, 0, &off, nullptr);
}

} // namespace ctl
