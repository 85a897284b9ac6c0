// Calls a function each time the user presses Ctrl+C or the system asks the process to
// end, so that a command can stop cleanly (end the contact, leave no temporary file)
// instead of dying on the spot. POSIX: SIGINT, SIGTERM and SIGHUP (the terminal went
// away). Windows: Ctrl+C, Ctrl+Break, closing the console window, logoff and shutdown.
//
// onStop runs on a thread of the watcher's own: it only hands the request over (a
// post() to the loop). Create the watcher before any other thread starts: on POSIX the
// signals are blocked for every thread and taken by the watcher's thread. On Windows
// the process ends once the handler of a closed console returns; that handler waits
// until the watcher is destroyed (the command has finished) or the system's grace of
// a few seconds is nearly over.
#pragma once

#include <functional>
#include <memory>

namespace ctl::cli {

class StopSignalWatcher {
public:
    explicit StopSignalWatcher(std::function<void()> onStop);
    ~StopSignalWatcher();
    StopSignalWatcher(const StopSignalWatcher&) = delete;
    StopSignalWatcher& operator=(const StopSignalWatcher&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace ctl::cli
