/*
 * Drives one controller link through contact, identification and disconnect, and can make a lost
 * contact again without a dialog. A made contact starts the identification, whose result goes
 * either to the pending contactAgain() callback or to the identified handler. A non-empty
 * againDone_ is the mark of a contactAgain() under way, so both ways of ending one clear it.
 * link_.gConnected decides whether a lost line is still worth reporting.
 */
#include "core/link/Connection.h"

#include <utility>

#include "core/common/MessageTexts.h"

namespace ctl {

// What contactAgain() learns from the contact: only a failure to show.
class Connection::AgainView final : public ContactView {
public:
    explicit AgainView(Connection& owner) : owner_(owner) {}
    // Told from inside the contact's own calls: the end is reported on the loop.
    void showContactState(const ContactDialogState& state) override {
        // Connecting and polling states are blue; red is the colour of the failed state alone.
        if (state.colour != LineColour::Red) return;
        Error error{state.detail.empty() ? state.line1 : state.detail};
        // The task may run after this Connection is gone or after the wait has ended, hence the
        // two checks. The error is captured by value because state is only borrowed for this call.
        owner_.link_.scheduler().post([&owner = owner_, alive = std::weak_ptr<int>(owner_.alive_), error] {
            if (!alive.expired() && owner.againDone_) owner.againEnded(error);
        });
    }
    void closeContactDialog() override {}

private:
    Connection& owner_;
};

Connection::Connection(SerialLink& link, MainLinkView& mainView)
    : link_(link), mainView_(mainView), identification_(link, mainView),
      contact_(link, mainView,
               [this] {
                   againTimer_.stop(); // the identification keeps its own watchdog
                   identification_.start([this](const Result<void>& result) {
                       if (againDone_) {
                           againEnded(result);
                       } else if (onIdentified_) {
                           onIdentified_(result);
                       }
                   });
               }),
      disconnect_(link, mainView), againView_(std::make_unique<AgainView>(*this)),
      againTimer_(link.scheduler(), [this] { againTimedOut(); }) {
    link_.setLineLostHandler([this](const Error& error) { lineLost(error); });
}

Connection::~Connection() { link_.setLineLostHandler(nullptr); }

void Connection::contactAgain(Millis limit, std::function<void(const Result<void>&)> done) {
    againDone_ = std::move(done);
    againLimit_ = limit;
    againTimedOut_ = false;
    link_.gConnected = false;
    link_.LinkDropRts();
    link_.LinkDiscardInput();
    againTimer_.start(limit);
    (void)contact_.activate(*againView_); // a port that cannot be opened shows as a failed state
}

void Connection::againTimedOut() {
    againTimer_.stop();
    if (!againDone_) return;
    contact_.abort(); // polling gave no answer: the port closes, the next try opens it again
    // Set before the callback runs, so that it can already ask contactAgainTimedOut().
    againTimedOut_ = true;
    againEnded(Error{Tx(msgNoAnswerAgain, {std::to_string(againLimit_ / 1000) + " s", "1"})});
}

void Connection::againEnded(const Result<void>& result) {
    againTimer_.stop();
    // Emptying againDone_ before the call makes the callback run once and lets it start another
    // contactAgain() itself.
    if (auto done = std::exchange(againDone_, nullptr)) done(result);
}

void Connection::stopContactAgain() {
    if (!againDone_) return;
    againTimer_.stop();
    // Dropped before the contact and the identification are cut off, so that nothing they report
    // on the way can reach it.
    againDone_ = nullptr;
    contact_.abort();
    link_.beginOperation({}); // an identification under way is abandoned
    link_.endOperation();
    // abort() closes the port only while the contact is sought; during the identification it does
    // nothing, so the port is closed here too.
    link_.LinkDropRts();
    link_.LinkClose();
    link_.gConnected = false;
    applyNotConnectedLook(mainView_);
}

Result<void> Connection::startContact(ContactView& dialog) {
    if (!canStartContact()) return {};
    return contact_.activate(dialog);
}

void Connection::abortContact() { contact_.abort(); }

void Connection::setIdentifiedHandler(std::function<void(const Result<void>&)> handler) {
    onIdentified_ = std::move(handler);
}

void Connection::disconnect(std::function<void()> done) {
    if (!canDisconnect()) return;
    disconnect_.confirm(identification_.identity(), std::move(done));
}

void Connection::closeContact() {
    // Cleared before the port closes, so that lineLost() ignores an error that the closing may
    // bring.
    link_.gConnected = false;
    link_.LinkDropRts();
    link_.LinkClose();
    applyNotConnectedLook(mainView_);
}

void Connection::lineLost(const Error& error) {
    if (!std::exchange(link_.gConnected, false)) return; // not connected: nothing to undo
    applyNotConnectedLook(mainView_);
    reportConnectionFailure(mainView_, error.message);
}

} // namespace ctl
