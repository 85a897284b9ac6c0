// Prepares standard output and error for the whole run of the program and puts the
// console back as it was at the end. On Windows they carry UTF-8 bytes exactly as
// written (no "\n" to "\r\n" translation, so that --json output is the same bytes as
// on Linux), the console shows UTF-8 while the program runs and gets its own code page
// back afterwards, and text reaches the console in whole lines (see
// LineBufferedOutput). Elsewhere there is nothing to do.
#pragma once

#include <memory>

namespace ctl::cli {

class ConsoleSession {
public:
    ConsoleSession();
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace ctl::cli
