// What the ports fed by background threads (the local serial device and the RFC 2217
// client) have in common: the line state the Port interface reports, the queue of
// received bytes a reader thread fills, delivery of their events on the scheduler's
// loop, and reporting a lost line.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "core/link/Port.h"
#include "core/link/Scheduler.h"

namespace ctl {

class ThreadedPort : public Port {
public:
    std::string name() const override { return name_; }
    bool isOpen() const override { return fd_ >= 0; }
    int baud() const override { return baud_; }
    Parity parity() const override { return parity_; }
    bool rts() const override { return rts_; }
    bool cts() const override { return cts_; }
    std::size_t bytesWaiting() const override;
    std::optional<std::uint8_t> readByte() override;
    void setListener(PortListener* listener) override { listener_ = listener; }

protected:
    // Shared by the port, its threads and the tasks they post; outlives a closed or
    // destroyed port, so a late task finds `port` null and does nothing. A port adds
    // what its threads need by deriving from it.
    struct LineState {
        virtual ~LineState() = default;
        ThreadedPort* port = nullptr; // nulled when the port closes; read on the loop only
        mutable std::mutex mutex;     // guards `received` and what a derived state adds
        std::deque<std::uint8_t> received;
    };

    ThreadedPort(std::string name, Scheduler& scheduler) : name_(std::move(name)), scheduler_(scheduler) {}

    // Starts a line state for a freshly opened port; its threads get `shared_`.
    void attachLineState(std::shared_ptr<LineState> state) {
        shared_ = std::move(state);
        shared_->port = this;
    }

    // Runs `task(port)` on the loop, as the derived type `Self`, unless the port closed
    // (or went away) under `state` by then. Safe to call from any thread.
    template <class Self, class Task>
    void postToPort(const std::shared_ptr<LineState>& state, Task task) {
        std::weak_ptr<LineState> weak = state;
        scheduler_.post([weak, task = std::move(task)] {
            auto s = weak.lock();
            if (s && s->port) task(static_cast<Self&>(*s->port));
        });
    }

    // From a reader thread: queues received bytes (then call postDataAvailable once the
    // batch is in).
    static void queueReceived(LineState& state, const std::uint8_t* bytes, std::size_t count);
    // From a reader thread: tells the listener, from the loop, that bytes are waiting.
    void postDataAvailable(const std::shared_ptr<LineState>& state);
    // On the loop: a new CTS level, passed on only when it differs.
    void ctsArrived(bool level);

    // From inside a port call: the failure is reported from the loop, never re-entrantly.
    void failLater(const std::string& why);
    // Closes the port and reports the lost line to the listener.
    void fail(const std::string& why);
    // Closes the port and reports `message` as it stands (a port that never came up).
    void failWith(const std::string& message);

    std::string name_;
    Scheduler& scheduler_;
    PortListener* listener_ = nullptr;
    std::shared_ptr<LineState> shared_;
    int fd_ = -1;
    int baud_ = 2400;
    Parity parity_ = Parity::Space;
    bool rts_ = false;
    bool cts_ = false;
};

} // namespace ctl
