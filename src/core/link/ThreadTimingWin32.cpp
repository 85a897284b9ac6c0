#include "core/link/ThreadTiming.h"

#include <windows.h>
#include <timeapi.h>

namespace ctl {

// Windows ends a sleep on its timer tick, 15.6 ms by default: far too coarse for the
// handshake. The tick is a process-wide setting, asked for once; Windows restores it
// when the process ends.
void lowerTimerSlack() {
    static const bool raised = [] { return timeBeginPeriod(1) == TIMERR_NOERROR; }();
    (void)raised;
}

} // namespace ctl
