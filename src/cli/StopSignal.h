// Calls a function once when the user presses Ctrl+C or the system asks the process to
// end, so that a long-running command (simulate) can stop cleanly. Create it before
// any other thread starts: on POSIX the signals are blocked for every thread and taken
// by a thread of its own.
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
