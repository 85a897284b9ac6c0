/*
 * Both write paths, single characters and blocks, append to pending_; a newline or a flush passes
 * text to sink_.
 */
#include "cli/LineBufferedOutput.h"

namespace ctl::cli {

LineBufferedOutput::int_type LineBufferedOutput::overflow(int_type c) {
    // An eof argument carries no character, and not_eof reports success for it.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (traits_type::to_char_type(c) == '\n') handOnLines();
    return c;
}

std::streamsize LineBufferedOutput::xsputn(const char* text, std::streamsize count) {
    pending_.append(text, static_cast<std::size_t>(count));
    handOnLines();
    return count;
}

int LineBufferedOutput::sync() {
    if (!pending_.empty()) sink_(pending_);
    pending_.clear();
    return 0;
}

void LineBufferedOutput::handOnLines() {
    const auto end = pending_.rfind('\n');
    if (end == std::string::npos) return;
    // The view points into pending_, so the erase has to follow the call: "ab\ncd" hands on "ab\n"
    // and keeps "cd".
    sink_(std::string_view(pending_).substr(0, end + 1));
    pending_.erase(0, end + 1);
}

} // namespace ctl::cli
