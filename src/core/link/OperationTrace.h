// What the operations tell a line trace beyond what the port sees: the phase or step
// they are in when it changes, time-outs, retries, each operation's outcome and the
// controller's identity once it is known. The port's own events (RTS, CTS, every byte,
// parity and baud) come from a port wrapper (core/trace/TracingPort.h).
//
// The link holds one optional trace and hands it to every operation as
// `link.trace()`: a call costs a pointer test when nothing traces, and none of them is
// made per byte.
#pragma once

#include <string_view>

namespace ctl {

struct Identity;

class OperationTrace {
public:
    virtual ~OperationTrace() = default;
    // "contact", "identity", "boot information", "baud switch", a job's step, "verify",
    // "disconnect", ...
    virtual void phase(std::string_view name) = 0;
    virtual void timeout(std::string_view reason) = 0;
    virtual void retry(std::string_view reason) = 0;
    // `result`: "ok", "failed", "cancelled" or "lost"; `reason` says why it ended early.
    virtual void outcome(std::string_view operation, std::string_view result, std::string_view reason) = 0;
    virtual void identified(const Identity& identity) = 0;
};

// The link's handle on its trace: forwards to it when one is attached.
class OperationTraceHook {
public:
    void attach(OperationTrace* trace) { trace_ = trace; }
    OperationTrace* attached() const { return trace_; }
    // True while a trace listens: build a phase name only then.
    bool active() const { return trace_ != nullptr; }

    void phase(std::string_view name) const {
        if (trace_) trace_->phase(name);
    }
    void timeout(std::string_view reason) const {
        if (trace_) trace_->timeout(reason);
    }
    void retry(std::string_view reason) const {
        if (trace_) trace_->retry(reason);
    }
    void outcome(std::string_view operation, std::string_view result, std::string_view reason = {}) const {
        if (trace_) trace_->outcome(operation, result, reason);
    }
    void identified(const Identity& identity) const {
        if (trace_) trace_->identified(identity);
    }

private:
    OperationTrace* trace_ = nullptr;
};

} // namespace ctl
