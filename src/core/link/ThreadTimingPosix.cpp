#include "core/link/ThreadTiming.h"

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace ctl {

void lowerTimerSlack() {
#if defined(__linux__)
    thread_local const bool lowered = [] { return prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0; }();
    (void)lowered;
#endif
}

namespace detail {
void beginFineTimer() {} // sleeps are as fine as the thread's slack
void endFineTimer() {}
} // namespace detail

} // namespace ctl
