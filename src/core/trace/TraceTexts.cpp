/*
 * Stores each distinct text once under its index in a deque. The constructor takes index 0 for the
 * empty text, and an unknown number reads back as empty.
 */
#include "core/trace/TraceTexts.h"

namespace ctl {

TraceTexts::TraceTexts() { texts_.emplace_back(); }

TraceText TraceTexts::intern(std::string_view text) {
    if (text.empty()) return 0;
    std::lock_guard lock(mutex_);
    if (const auto found = ids_.find(text); found != ids_.end()) return found->second;
    const auto id = static_cast<TraceText>(texts_.size());
    texts_.emplace_back(text); // a deque keeps earlier strings where they are
    // The key must view the stored copy, as the caller's text may not outlive the call.
    ids_.emplace(texts_.back(), id);
    return id;
}

std::string TraceTexts::text(TraceText id) const {
    std::lock_guard lock(mutex_);
    return id < texts_.size() ? texts_[id] : std::string();
}

} // namespace ctl
