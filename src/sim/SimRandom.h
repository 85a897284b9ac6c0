// The simulator's one source of chance. Every random choice (garbled bytes, faults) is
// drawn from a generator seeded from the run's seed, so a printed seed replays a run
// exactly. Separate streams are split off for separate purposes, so that turning one
// fault on does not change the choices of another.
#pragma once

#include <cstdint>

namespace ctl::sim {

class SimRandom {
public:
    explicit SimRandom(std::uint64_t seed = 0) : state_(seed) {}

    // A generator whose sequence depends on this seed and `stream` only.
    static SimRandom stream(std::uint64_t seed, std::uint64_t stream) {
        SimRandom mixer(seed ^ (stream * 0xD1B54A32D192ED03ULL));
        return SimRandom(mixer.next());
    }

    // splitmix64: small, fast and well distributed; plenty for a simulator.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::uint8_t nextByte() { return static_cast<std::uint8_t>(next() >> 56); }
    // True with probability p (0..1).
    bool chance(double p) {
        if (p <= 0.0) return false;
        if (p >= 1.0) return true;
        return static_cast<double>(next() >> 11) * 0x1.0p-53 < p;
    }
    // A byte different from `original`.
    std::uint8_t otherByte(std::uint8_t original) {
        return static_cast<std::uint8_t>(original ^ (1 + nextByte() % 255));
    }

private:
    std::uint64_t state_;
};

} // namespace ctl::sim
