/*
 * Keeps the newest events in a vector that grows to capacity_ and is then overwritten in a circle.
 * total_ counts every event recorded, so the difference from the number held tells how many were
 * let go. save() puts that number in a copy of the header and writes the events in order; finish()
 * calls it only for a failed trace that has a file.
 */
#include "core/trace/TraceRing.h"

#include <algorithm>
#include <utility>

#include "core/files/LogFile.h"
#include "core/trace/TraceJson.h"

namespace ctl {

// A capacity of 0 becomes 1, so record() has a slot to overwrite.
TraceRing::TraceRing(std::size_t capacity, const TraceTexts& texts) : capacity_(std::max<std::size_t>(capacity, 1)), texts_(texts) {}

Result<std::unique_ptr<TraceRing>> TraceRing::withFile(std::size_t capacity, const TraceTexts& texts,
                                                       const std::string& path) {
    auto created = LogFile::create(path);
    if (!created) return created.error();
    if (auto closed = created->close(); !closed) return closed.error();
    auto ring = std::make_unique<TraceRing>(capacity, texts);
    ring->path_ = path;
    return ring;
}

void TraceRing::record(const TraceEvent& event) {
    ++total_;
    if (events_.size() < capacity_) {
        events_.push_back(event);
        return;
    }
    // Once full, next_ is also the oldest event's slot. With capacity 3, event 4 replaces 1 and 5
    // replaces 2, leaving next_ at 2; events() then reads slot 2 and slots 0 to 1, giving 3, 4, 5.
    events_[next_] = event;
    next_ = next_ + 1 == capacity_ ? 0 : next_ + 1;
}

std::vector<TraceEvent> TraceRing::events() const {
    std::vector<TraceEvent> ordered;
    ordered.reserve(events_.size());
    ordered.insert(ordered.end(), events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end());
    ordered.insert(ordered.end(), events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(next_));
    return ordered;
}

Result<void> TraceRing::save(const std::string& path, const TraceHeader& header) const {
    auto file = LogFile::create(path);
    if (!file) return file.error();
    TraceHeader kept = header;
    kept.eventsLeftOut = leftOut();
    std::string text;
    appendTraceHeaderLine(text, kept);
    for (const TraceEvent& event : events()) {
        appendTraceEventLine(text, event, texts_);
        // Writing out about every 1 MiB bounds the text held in memory for a large ring.
        if (text.size() >= (std::size_t{1} << 20)) {
            if (auto written = file->append(text); !written) return written;
            text.clear();
        }
    }
    if (auto written = file->append(text); !written) return written;
    return file->close();
}

Result<void> TraceRing::finish(const TraceHeader& header, bool failed) {
    if (!path_) return {};
    // Emptying path_ first makes a second finish() do nothing.
    const std::string path = *std::exchange(path_, std::nullopt);
    if (!failed) return removeLogFile(path);
    return save(path, header);
}

} // namespace ctl
