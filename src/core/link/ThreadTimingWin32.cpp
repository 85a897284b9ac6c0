#include "core/link/ThreadTiming.h"

#include <windows.h>
#include <timeapi.h>

namespace ctl {

// A Windows thread has no timer slack of its own: the process-wide timer tick is what
// FineTimerHold asks for.
void lowerTimerSlack() {}

namespace detail {
void beginFineTimer() { timeBeginPeriod(1); }
void endFineTimer() { timeEndPeriod(1); }
} // namespace detail

} // namespace ctl
