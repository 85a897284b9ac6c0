/*
 * Contacts the controller again after a lost line, up to the allowed number of tries. A try that
 * gets no contact starts the next one from inside its own callback; done runs after success, the
 * last failure or a different controller. The callback holds the view and this object by
 * reference, so both must outlive the contact.
 */
#include "core/copy/LineRetry.h"

#include "core/common/MessageTexts.h"
#include "core/link/IdentityCheck.h"

namespace ctl {
namespace {

// "10 s", "0.3 s".
std::string secondsText(Millis ms) {
    std::string text = std::to_string(ms / 1000);
    // Tenths are cut, not rounded: 1290 ms gives "1.2 s".
    if (ms % 1000) text += "." + std::to_string(ms % 1000 / 100);
    return text + " s";
}

} // namespace

void LineRetry::next(TransferView& view, std::function<void(const Result<void>&)> done) {
    ++tries_;
    running_ = true;
    view.showRetrying(Tx(msgLineLostContactingAgain, {std::to_string(tries_), std::to_string(retries_)}));
    view.setCancelVisible(true);
    view.setBusy(true);
    connection_.link().trace().retry("line lost: contacting again, try " + std::to_string(tries_) + " of " +
                                     std::to_string(retries_));
    connection_.contactAgain(silence_, [this, &view, done = std::move(done)](const Result<void>& contact) {
        if (!contact) {
            if (left()) {
                next(view, done);
                return;
            }
            running_ = false;
            done(connection_.contactAgainTimedOut()
                     ? Error{Tx(msgNoAnswerAgain, {secondsText(silence_), std::to_string(retries_)})}
                     : contact.error());
            return;
        }
        running_ = false;
        const Identity& found = connection_.identity();
        if (auto field = controllerDifference(expected_, found)) {
            // left() now stays false until begin() resets the count.
            tries_ = retries_; // another controller: no more tries
            done(Error{otherControllerText(expected_, found, *field)});
            return;
        }
        // Counts only contacts with the expected controller, not every try.
        ++contactsMade_;
        done(Result<void>{});
    });
}

void LineRetry::cancel() {
    if (!running_) return;
    running_ = false;
    connection_.stopContactAgain();
}

} // namespace ctl
