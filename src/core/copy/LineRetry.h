// The retries of one transfer after a lost line. Each try contacts the controller again
// as the contact dialog does, polling for at most the silence limit, identifies it and
// checks that it is the controller the transfer began with (IdentityCheck.h). The view
// says "line lost, contacting again (2 of 3)" and offers Cancel, which stops at once.
//
//   LineRetry retry(connection, 3, silence);
//   retry.begin(expected);                        // a lost line: the tries start over
//   if (retry.left()) retry.next(view, [](const Result<void>& r) { ... });
#pragma once

#include <functional>

#include "core/common/Result.h"
#include "core/copy/TransferView.h"
#include "core/link/Connection.h"

namespace ctl {

// Contacts made again after a lost line, unless the user says otherwise (--retries).
inline constexpr int kDefaultRetries = 3;

class LineRetry {
public:
    LineRetry(Connection& connection, int retries, Millis silence)
        : connection_(connection), retries_(retries), silence_(silence) {}

    int retries() const { return retries_; }
    // The contacts made again so far (in every lost line of the transfer).
    int contactsMade() const { return contactsMade_; }
    bool running() const { return running_; }

    // A line was lost: the tries for it start (the transfer began with `expected`).
    void begin(const Identity& expected) {
        expected_ = expected;
        tries_ = 0;
    }
    // Whether another try is allowed.
    bool left() const { return tries_ < retries_; }
    // The next try, and the ones after it while the controller does not answer and
    // tries are left. `done` gets success (the same controller, identified), or why not.
    void next(TransferView& view, std::function<void(const Result<void>&)> done);
    // Stops the try under way at once (the port is closed); `done` is not run.
    void cancel();

private:
    Connection& connection_;
    int retries_;
    Millis silence_;
    Identity expected_;
    int tries_ = 0;
    int contactsMade_ = 0;
    bool running_ = false;
};

} // namespace ctl
