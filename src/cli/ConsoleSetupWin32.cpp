/*
 * Routes std::cout and std::cerr through line buffers that write straight to the file descriptors,
 * and switches the console to UTF-8. The constructor saves the old code page and stream buffers in
 * State, and the destructor puts them back from there.
 */
#include "cli/ConsoleSetup.h"

#include "cli/LineBufferedOutput.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iostream>

namespace ctl::cli {
namespace {

// One write of the whole text (a console write per line, not per byte).
void writeAll(int fd, std::string_view text) {
    // _write takes a count that must fit an int and may write less than asked, so the rest goes
    // round again. An error drops what is left.
    while (!text.empty()) {
        const int written = ::_write(fd, text.data(), static_cast<unsigned>(std::min<std::size_t>(text.size(), INT_MAX)));
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

struct ConsoleSession::State {
    UINT previousCodePage = ::GetConsoleOutputCP(); // 0 without a console
    LineBufferedOutput out{[](std::string_view text) { writeAll(::_fileno(stdout), text); }};
    LineBufferedOutput err{[](std::string_view text) { writeAll(::_fileno(stderr), text); }};
    std::streambuf* previousOut = nullptr;
    std::streambuf* previousErr = nullptr;
};

ConsoleSession::ConsoleSession() : state_(std::make_unique<State>()) {
    if (state_->previousCodePage != 0 && state_->previousCodePage != CP_UTF8) ::SetConsoleOutputCP(CP_UTF8);
    // Text still held by stdio goes out under the old translation mode, before the switch to
    // binary.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    state_->previousOut = std::cout.rdbuf(&state_->out);
    state_->previousErr = std::cerr.rdbuf(&state_->err);
    // std::cerr flushes after every << by default, which would split a line again.
    std::cerr.unsetf(std::ios::unitbuf);
}

ConsoleSession::~ConsoleSession() {
    // Flushed while the line buffers are still attached; state_ owns them and dies after this
    // body, so the streams must have their old buffers back by then.
    std::cout.flush();
    std::cerr.flush();
    std::cout.rdbuf(state_->previousOut);
    std::cerr.rdbuf(state_->previousErr);
    std::cerr.setf(std::ios::unitbuf);
    if (state_->previousCodePage != 0 && state_->previousCodePage != CP_UTF8) {
        ::SetConsoleOutputCP(state_->previousCodePage);
    }
}

} // namespace ctl::cli
