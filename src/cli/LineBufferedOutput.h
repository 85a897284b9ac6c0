// An output stream buffer that hands its text on in whole lines: the complete lines
// gathered by one output (up to and with the last '\n') go to the sink in one call, and
// an explicit flush hands on what is there (a progress bar redrawn with "\r" and
// std::flush). The
// Windows console writes each write() it gets on its own, so a UTF-8 letter split
// across two writes would show as two wrong characters; a line in one piece cannot.
#pragma once

#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

namespace ctl::cli {

class LineBufferedOutput : public std::streambuf {
public:
    explicit LineBufferedOutput(std::function<void(std::string_view)> sink) : sink_(std::move(sink)) {}
    ~LineBufferedOutput() override { sync(); }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Hands on the complete lines gathered so far.
    void handOnLines();

    std::function<void(std::string_view)> sink_;
    std::string pending_;
};

} // namespace ctl::cli
