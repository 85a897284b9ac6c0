// What the port benchmarks share: a minimal driver of handshake cycles straight on a
// Port (no link engine) and the CPU clocks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "core/link/Port.h"

namespace ctl::bench {

inline constexpr int kPortBenchBaud = 115200;

inline double clockSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Reads identity blocks over and over, as every data read runs: RTS up; at CTS high
// 0x02 (mark parity for the first byte of a block, space for the clock bytes); the
// answer drops RTS; CTS low raises it again.
class CycleDriver final : public PortListener {
public:
    CycleDriver(Port& port, std::uint64_t cycles) : port_(port), target_(cycles) { port_.setListener(this); }
    ~CycleDriver() override { port_.setListener(nullptr); }
    void start() {
        (void)port_.setBaud(kPortBenchBaud);
        port_.setRts(true);
    }
    bool done() const { return cycles_ >= target_ || failed_; }
    bool failed() const { return failed_; }
    std::uint64_t cycles() const { return cycles_; }

    void onCtsChanged() override {
        if (done()) return;
        if (port_.cts()) {
            (void)port_.setParity(index_ == 0 ? Parity::Mark : Parity::Space);
            port_.writeByte(0x02);
        } else {
            port_.setRts(true);
        }
    }
    void onDataAvailable() override {
        while (port_.readByte()) {
            ++cycles_;
            index_ = (index_ + 1) % 128;
            port_.setRts(false);
        }
    }
    void onPortFailed(const Error& error) override {
        std::fprintf(stderr, "bench: %s\n", error.message.c_str());
        failed_ = true;
    }

private:
    Port& port_;
    std::uint64_t target_;
    std::uint64_t cycles_ = 0;
    int index_ = 0;
    bool failed_ = false;
};

} // namespace ctl::bench
