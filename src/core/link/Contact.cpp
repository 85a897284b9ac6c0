/*
 * Finds the controller's baud rate by polling, confirms it by repeated answers and then hands the
 * link over. Two inputs drive it: the timer tick sends polls and changes the rate, while received
 * bytes are gathered into groups and counted. They meet in link_.gConnected, which answerByte()
 * sets and the next tick acts on. view_ is non-null exactly while the contact is sought, so each
 * ending, whether success, abort, failure or takeover by another operation, clears it and stops
 * the timer.
 */
#include "core/link/Contact.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/common/MessageTexts.h"
#include "core/app/Texts.h"
#include "core/common/LinkConstants.h"

namespace ctl {
namespace {

namespace lc = link_constants;

bool startsAnswer(std::uint8_t c) { return c == lc::kAnswerFirmware[0] || c == lc::kAnswerLoader[0]; }

bool isAnswer(const std::string& group) {
    const auto equals = [&](const std::array<std::uint8_t, 3>& answer) {
        // The size is compared first, so std::equal never reads past the group. The cast matters
        // where char is signed: a byte above 0x7F would otherwise compare as a negative number.
        return group.size() == answer.size() &&
               std::equal(answer.begin(), answer.end(), group.begin(),
                          [](std::uint8_t a, char g) { return a == static_cast<std::uint8_t>(g); });
    };
    return equals(lc::kAnswerFirmware) || equals(lc::kAnswerLoader);
}

ContactDialogState pollingState() {
    ContactDialogState state;
    state.caption = Tx(txtContactEstablishing);
    state.line1 = Tx(txtContactInProcess);
    state.line2 = Tx(txtSwitchOn);
    state.colour = LineColour::Blue;
    state.button = ContactDialogState::Button::Abort;
    state.busy = true;
    return state;
}

// A port that opens in the background (a network connection) is still connecting:
// the dialog works as while polling and says what it waits for.
ContactDialogState connectingState(const std::string& portName) {
    ContactDialogState state = pollingState();
    state.detail = Tx(msgConnectingTo, {portName});
    return state;
}

// The red colour is more than looks: the view behind Connection::contactAgain() recognises a
// failure by it.
ContactDialogState failedState(const Error& error) {
    ContactDialogState state;
    state.caption = Tx(txtContactEstablishing);
    state.line1 = Tx(txtContactError);
    state.line2 = Tx(txtCheckAndRetry);
    state.colour = LineColour::Red;
    state.button = ContactDialogState::Button::Close;
    state.busy = false;
    state.detail = error.message;
    return state;
}

} // namespace

ContactOperation::ContactOperation(SerialLink& link, MainLinkView& mainView,
                                   std::function<void()> onContactMade)
    : link_(link), mainView_(mainView), onContactMade_(std::move(onContactMade)),
      tKommunikacio_(link.scheduler(), [this] { tick(); }) {
    link_.setHandlers(OpFlag::opContact, {[this](std::uint8_t b) { answerByte(b); }, {}, {}});
}

ContactOperation::~ContactOperation() { link_.clearHandlers(OpFlag::opContact); }

Result<void> ContactOperation::activate(ContactView& view) {
    // The link operation begins before the port is opened, so the failure path below has to end it
    // again. At that point view_ is not yet set, which is why the failure goes to the view
    // parameter and running() stays false.
    link_.beginOperation({[this](const Error& error) { fail(error); }, {},
                          [this] { // another operation took over the link
                              tKommunikacio_.stop();
                              view_ = nullptr;
                          }});
    link_.LinkSetBaud(kContactBaudLow);
    if (auto opened = link_.LinkOpen(); !opened) {
        link_.endOperation();
        view.showContactState(failedState(opened.error()));
        mainView_.setStatusText(notConnectedStatusText());
        return opened.error();
    }
    // Kept as a plain pointer, so the view has to outlive the contact or be released by abort().
    view_ = &view;
    link_.trace().phase("contact");
    link_.gConnected = false;
    mainView_.setStatusText(" " + Tx(txtContactEstablishing) + "...");
    awaitingLine_ = link_.LinkConnecting();
    if (awaitingLine_) { // the ticks wait for the line; Abort works meanwhile
        view.showContactState(connectingState(link_.port()->name()));
        tKommunikacio_.start(kContactTickMs);
        return {};
    }
    startPolling();
    return {};
}

// Runs either straight from activate() or from the first tick that finds the line connected. It
// resets all counters, so answers counted in an earlier contact cannot shorten this one.
void ContactOperation::startPolling() {
    link_.LinkDropRts();
    link_.LinkSetParity(Parity::Space);
    link_.setOp(OpFlag::opContact, true);
    gContactPoll = 0;
    gContactTicks = 0;
    gContactMatches = 0;
    gContactAnswer.clear();

    view_->showContactState(pollingState());
    tKommunikacio_.start(kContactTickMs);
    link_.LinkSendByte(lc::kContactPoll[0]);
}

void ContactOperation::tick() {
    if (awaitingLine_) {
        if (link_.LinkConnecting()) return;
        awaitingLine_ = false;
        startPolling();
        return;
    }
    if (link_.gConnected) {
        link_.setOp(OpFlag::opContact, false);
        tKommunikacio_.stop();
        mainView_.applyLook(MainLook::Connected);
        mainView_.setStatusText(" " + Tx(txtContactOk));
        link_.LinkDiscardInput();
        // view_ is cleared before the identification starts, so a late abort() finds running()
        // false and leaves the port open. The local copy is still needed to close the dialog at
        // the end.
        ContactView* view = std::exchange(view_, nullptr);
        link_.trace().outcome("contact", "ok");
        // This operation is ended before the callback, which starts the identification on the same
        // link.
        link_.endOperation();
        if (onContactMade_) onContactMade_(); // opIdentRead, gIdentIndex := 0, RTS on
        mainView_.beep();
        if (view) view->closeContactDialog();
        return;
    }
    link_.LinkSendByte(lc::kContactPoll[gContactPoll]);
    gContactPoll = static_cast<std::uint8_t>(gContactPoll == 2 ? 0 : gContactPoll + 1);
    // 52 ticks of 48 ms give each rate about 2.5 s before the other one is tried.
    if (++gContactTicks >= kContactTicksPerBaud) {
        const int next = link_.LinkBaud() == kContactBaudLow ? kContactBaudHigh : kContactBaudLow;
        if (link_.trace().active()) {
            link_.trace().retry("no answer at " + std::to_string(link_.LinkBaud()) + " baud; polling at " +
                                std::to_string(next));
        }
        link_.LinkSetBaud(next);
        link_.LinkDropRts();
        link_.LinkSetParity(Parity::Space);
        gContactTicks = 0;
    }
}

void ContactOperation::answerByte(std::uint8_t b) {
    // Mark parity is set below only after enough matches, so a byte that arrives under it is the
    // first one after the switch. The flag is only raised here; the handover is left to the next
    // tick.
    if (link_.LinkParity() == Parity::Mark) link_.gConnected = true;
    gContactAnswer.push_back(static_cast<char>(b));
    // Realigns the groups: a stray byte in first place is dropped without touching the match
    // count, and the next byte is tried as a start.
    if (gContactAnswer.size() == 1 && !startsAnswer(b)) gContactAnswer.clear();
    if (gContactAnswer.size() < 3) return;
    if (isAnswer(gContactAnswer)) {
        gContactAnswer.clear();
        // Testing for equality makes the switch happen once, at the third match, and not again for
        // further answers that raise the count.
        if (++gContactMatches == kContactMatchesNeeded) {
            link_.LinkSetParity(Parity::Mark);
            link_.LinkRegisterCtsTrigger();
        }
    } else {
        gContactAnswer.clear();
        // The matches must follow each other: after two good groups, one wrong group means that
        // three more are needed.
        gContactMatches = 0;
    }
}

void ContactOperation::abort() {
    // Only while the contact is sought: once it is made (or has failed) the link
    // belongs to the identification, which a late "Abort" must not cut off.
    if (!running()) return;
    link_.trace().outcome("contact", "cancelled", "aborted while polling");
    link_.LinkDropRts();
    link_.LinkClose();
    link_.setOp(OpFlag::opContact, false);
    link_.endOperation();
    tKommunikacio_.stop();
    mainView_.setStatusText(notConnectedStatusText());
    if (ContactView* view = std::exchange(view_, nullptr)) view->closeContactDialog();
}

void ContactOperation::fail(const Error& error) {
    // The line failed while polling: the dialog shows the failure until "Close".
    link_.trace().outcome("contact", "failed", error.message);
    tKommunikacio_.stop();
    link_.gConnected = false;
    mainView_.setStatusText(notConnectedStatusText());
    // The view is released but not closed, so the message stays up while running() is already
    // false and a later abort() does nothing.
    if (ContactView* view = std::exchange(view_, nullptr)) view->showContactState(failedState(error));
}

// The first call gives 160, the ninth 240 and the sixteenth 170. The seventeenth gives no
// position, so the square rests at 170 for one more interval before the cycle starts again at 160.
std::optional<int> ContactAnimation::next() {
    static constexpr std::array<int, 16> kLeft = {160, 170, 180, 190, 200, 210, 220, 230,
                                                  240, 230, 220, 210, 200, 190, 180, 170};
    state_ = state_ == 16 ? 0 : state_ + 1;
    if (state_ == 0) return std::nullopt;
    return kLeft[static_cast<std::size_t>(state_ - 1)];
}

} // namespace ctl
