// The texts of a trace's events (phase names, reasons, identities), each kept once and
// named by a number, so that an event record stays small and a phase that recurs costs
// nothing new. Shared by the recording loop and a writer thread: every call locks.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/trace/TraceEvent.h"

namespace ctl {

class TraceTexts {
public:
    TraceTexts();
    // The number of `text`, adding it when it is new. The empty text is 0.
    TraceText intern(std::string_view text);
    std::string text(TraceText id) const;

private:
    mutable std::mutex mutex_;
    std::deque<std::string> texts_;
    std::unordered_map<std::string_view, TraceText> ids_; // views into texts_
};

} // namespace ctl
