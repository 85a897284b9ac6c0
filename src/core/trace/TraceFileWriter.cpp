/*
 * Passes events from the recording thread to a writer thread that formats them and appends them to
 * the file. record() fills one buffer under a mutex, and run() swaps it for an empty one, so
 * formatting and disk work happen outside the lock. Stopping drains the buffer and joins the
 * thread, and only then does finish() close the file and read the kept error.
 */
#include "core/trace/TraceFileWriter.h"

#include <chrono>

#include "core/trace/TraceJson.h"

namespace ctl {
namespace {
constexpr auto kWriteInterval = std::chrono::milliseconds(200);
}

Result<std::unique_ptr<TraceFileWriter>> TraceFileWriter::create(const std::string& path, const TraceTexts& texts) {
    auto file = LogFile::create(path);
    if (!file) return file.error();
    return std::unique_ptr<TraceFileWriter>(new TraceFileWriter(std::move(*file), texts));
}

TraceFileWriter::TraceFileWriter(LogFile file, const TraceTexts& texts) : file_(std::move(file)), texts_(texts) {
    pending_.reserve(kWakeBatch);
    // Started last, since run() uses the other members at once.
    thread_ = std::thread([this] { run(); });
}

TraceFileWriter::~TraceFileWriter() { stop(); }

void TraceFileWriter::begin(const TraceHeader& header) {
    std::string line;
    appendTraceHeaderLine(line, header);
    std::lock_guard lock(mutex_);
    headerLine_ = std::move(line);
}

void TraceFileWriter::record(const TraceEvent& event) {
    std::unique_lock lock(mutex_);
    if (failed_) return;
    if (pending_.size() >= kMaxPendingEvents) {
        wake_.notify_one();
        // The wait also ends on failed_, or a write error would leave the recorder blocked.
        drained_.wait(lock, [this] { return pending_.size() < kMaxPendingEvents || failed_; });
    }
    pending_.push_back(event);
    // Equality and not >= wakes the writer once per batch.
    if (pending_.size() == kWakeBatch) wake_.notify_one();
}

void TraceFileWriter::run() {
    std::vector<TraceEvent> batch;
    batch.reserve(kWakeBatch);
    std::string text;
    for (;;) {
        std::string header;
        bool stopping = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, kWriteInterval, [this] { return stopping_ || pending_.size() >= kWakeBatch; });
            // Events and stopping_ are taken under the same lock, so the last round writes
            // everything recorded before stop().
            batch.swap(pending_);
            header.swap(headerLine_);
            stopping = stopping_;
        }
        drained_.notify_all();
        text.clear();
        text += header;
        for (const TraceEvent& event : batch) appendTraceEventLine(text, event, texts_);
        batch.clear();
        if (!text.empty() && !failure_) {
            auto written = file_.append(text);
            if (written) written = file_.flush();
            if (!written) {
                std::lock_guard lock(mutex_);
                // finish() reads failure_ without the lock, which works because stop() has joined
                // this thread by then.
                failure_ = written.error();
                failed_ = true;
                pending_.clear();
            }
            drained_.notify_all();
        }
        if (stopping) return;
    }
}

void TraceFileWriter::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

Result<void> TraceFileWriter::finish(const TraceHeader&, bool) {
    stop();
    if (!failure_) {
        if (auto closed = file_.close(); !closed) failure_ = closed.error();
    }
    if (failure_) return *failure_;
    return {};
}

} // namespace ctl
