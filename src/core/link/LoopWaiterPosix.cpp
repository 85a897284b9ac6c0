/*
 * Blocks the loop's thread in one ppoll on an eventfd and the caller's descriptors together.
 * wake() adds to the eventfd's count, which stays readable until wait() reads it, so a wake that
 * comes before the sleep ends the next one at once. Several wakes in between merge into one.
 */
#include "core/link/LoopWaiter.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace ctl::detail {

struct LoopWaiter::System {
    int wakeFd = -1;
    std::vector<pollfd> pollSet; // [eventfd, watched...], kept to spare an allocation per sleep
};

LoopWaiter::LoopWaiter() : system_(std::make_unique<System>()) {
    system_->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

LoopWaiter::~LoopWaiter() {
    if (system_->wakeFd >= 0) ::close(system_->wakeFd);
}

bool LoopWaiter::canWake() const { return system_->wakeFd >= 0; }
bool LoopWaiter::canWatch() const { return canWake(); }

void LoopWaiter::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(system_->wakeFd, &one, sizeof one);
}

bool LoopWaiter::wait(std::span<const int> watched, std::vector<char>& ready, std::optional<Micros> timeout) {
    auto& pollSet = system_->pollSet;
    pollSet.clear();
    // The eventfd takes slot 0, so watched[i] is answered in pollSet[i + 1]; ppoll skips a
    // negative descriptor.
    pollSet.push_back({system_->wakeFd, POLLIN, 0});
    for (const int fd : watched) pollSet.push_back({fd, POLLIN, 0});
    timespec limit{};
    if (timeout) {
        const Micros left = std::max<Micros>(*timeout, 0);
        // 2,500,000 microseconds become 2 s and 500,000,000 ns, as tv_nsec must stay below one
        // second.
        limit.tv_sec = static_cast<std::time_t>(left / 1'000'000);
        limit.tv_nsec = static_cast<long>(left % 1'000'000) * 1000;
    }
    const int count = ppoll(pollSet.data(), pollSet.size(), timeout ? &limit : nullptr, nullptr);
    ready.assign(watched.size(), 0);
    if (count > 0) {
        if (pollSet[0].revents) {
            // Reading resets the count to zero; left unread, it would end later waits at once.
            std::uint64_t sink = 0;
            [[maybe_unused]] const ssize_t ignored = ::read(system_->wakeFd, &sink, sizeof sink);
        }
        for (std::size_t i = 0; i < watched.size(); ++i) ready[i] = pollSet[i + 1].revents != 0;
    }
    return count != 0; // an interrupted ppoll (-1) looks again too
}

} // namespace ctl::detail
