#include "core/link/ThreadTiming.h"

#include <mutex>

namespace ctl {
namespace {

std::mutex holdsMutex;
int holds = 0; // under holdsMutex

} // namespace

FineTimerHold::FineTimerHold() {
    std::lock_guard lock(holdsMutex);
    if (holds++ == 0) detail::beginFineTimer();
}

FineTimerHold::~FineTimerHold() {
    std::lock_guard lock(holdsMutex);
    if (--holds == 0) detail::endFineTimer();
}

int FineTimerHold::active() {
    std::lock_guard lock(holdsMutex);
    return holds;
}

} // namespace ctl
