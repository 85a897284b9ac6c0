// A scheduler that hands everything to another one: tests derive from it to change one
// trait of a loop (lateness, waiting on descriptors) and keep the rest.
#pragma once

#include <utility>

#include "core/link/Scheduler.h"

namespace ctl::testing {

class ForwardingScheduler : public Scheduler {
public:
    explicit ForwardingScheduler(Scheduler& inner) : inner_(inner) {}
    void post(Task task) override { inner_.post(std::move(task)); }
    void postDelayed(Micros delay, Task task) override { postAt(now() + delay, std::move(task)); }
    void postAt(Micros time, Task task) override { inner_.postAt(time, std::move(task)); }
    TimerId createTimer(Task onTick) override { return inner_.createTimer(std::move(onTick)); }
    void startTimer(TimerId id, Millis interval) override { inner_.startTimer(id, interval); }
    void stopTimer(TimerId id) override { inner_.stopTimer(id); }
    bool timerActive(TimerId id) const override { return inner_.timerActive(id); }
    void destroyTimer(TimerId id) override { inner_.destroyTimer(id); }
    Micros now() const override { return inner_.now(); }
    // Waiting on descriptors is not forwarded: users see a loop that cannot.

private:
    Scheduler& inner_;
};

} // namespace ctl::testing
