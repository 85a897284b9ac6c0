#include "core/link/Disconnect.h"

#include <utility>

#include "core/common/MessageTexts.h"
#include "core/common/LinkConstants.h"
#include "core/link/DeviceTypes.h"

namespace ctl {

DisconnectOperation::DisconnectOperation(SerialLink& link, MainLinkView& mainView)
    : link_(link), view_(mainView), tKapcsSzunt_(link.scheduler(), [this] { timerExpired(); }),
      watchdog_(link.scheduler(), [this] { silenceTimeout(); }) {
    link_.setHandlers(OpFlag::opDisconnect, {{}, [this] { send(); }, [this] { after(); }});
}

DisconnectOperation::~DisconnectOperation() { link_.clearHandlers(OpFlag::opDisconnect); }

void DisconnectOperation::confirm(const Identity& identity, std::function<void()> done) {
    // Step 1: the main window.
    applyNotConnectedLook(view_);
    link_.gStepCount = 0;

    // Step 2: the link, from a clean state (an abandoned phase's flag would answer the
    // same CTS changes).
    link_.gConnected = false;
    done_ = std::move(done);
    link_.trace().phase("disconnect");
    link_.beginOperation({[this](const Error&) { closeLink(); }, // port already closed
                          [this] {
                              if (link_.gStepCount <= 17) watchdog_.start(kDisconnectSilenceTimeoutMs);
                          },
                          [this] {
                              watchdog_.stop();
                              tKapcsSzunt_.stop();
                              done_ = nullptr;
                          }});
    // Until the identity says otherwise, the controller that answered gets the full
    // command, which its firmware understands.
    if (identity.deviceTypeRead() && DisconnectsWithoutCommand(identity.gDeviceType)) {
        closeLink();
        return;
    }
    firmwareMissing_ = identity.softwareStateRead() && !identity.firmwareUsable();
    link_.setOp(OpFlag::opDisconnect, true);
    link_.gStepCount = 0;
    watchdog_.start(kDisconnectSilenceTimeoutMs);
    if (link_.port() && link_.port()->cts()) {
        // A cycle of the abandoned identification is still under way (its byte or answer
        // on the wire). Raising RTS now would hold that cycle open for good; with RTS low
        // it ends, and its CTS fall reaches after(), which raises RTS for step 0.
        link_.LinkDropRts();
        return;
    }
    link_.LinkSetParity(Parity::Mark);
    link_.LinkRaiseRts();
}

void DisconnectOperation::send() {
    const std::int32_t step = link_.gStepCount;
    if (step > 17) return; // the command is complete; a late rise sends nothing
    std::uint8_t byte = kCmdDisconnect;
    if (step == 0) {
        link_.LinkSetParity(Parity::Mark); // set already, unless an earlier cycle had to end first
        if (firmwareMissing_) { // the loader knows only the command byte
            link_.LinkRaiseRts();
            link_.LinkSendCommand(byte);
            link_.LinkDropRts();
            closeLink();
            return;
        }
    } else if (step <= 16) {
        link_.LinkSetParity(Parity::Space);
        byte = GuardByte(step, link_constants::kSeedDisconnect);
    } else { // the command byte again, with space parity
        watchdog_.stop();
        tKapcsSzunt_.start(kDisconnectTimerMs);
    }
    link_.LinkRaiseRts();
    link_.LinkSendByte(byte);
    ++link_.gStepCount;
    link_.LinkDropRts();
}

void DisconnectOperation::after() {
    if (link_.gStepCount <= 17) {
        link_.LinkRaiseRts();
        return;
    }
    closeLink();
}

void DisconnectOperation::timerExpired() {
    tKapcsSzunt_.stop();
    if (!link_.op(OpFlag::opDisconnect)) return;
    link_.trace().timeout("the controller did not end the disconnect's last cycle; the port is closed");
    closeLink();
}

void DisconnectOperation::silenceTimeout() {
    if (!link_.op(OpFlag::opDisconnect)) {
        watchdog_.stop();
        return;
    }
    const std::string name = link_.port() ? link_.port()->name() : Tx(msgThePort);
    link_.trace().timeout(Tx(msgDisconnectNotConfirmed, {name}));
    closeLink();
    // The user asked for the disconnect, and it is done on this side: say so, and that
    // the controller did not confirm it (not that the contact failed).
    view_.reportLinkFailure(Tx(txtContactTerminated), Tx(msgDisconnectNotConfirmed, {name}), {});
}

void DisconnectOperation::closeLink() {
    watchdog_.stop();
    tKapcsSzunt_.stop();
    link_.setOp(OpFlag::opDisconnect, false);
    link_.LinkDropRts();
    link_.LinkClose();
    link_.endOperation();
    if (auto done = std::exchange(done_, nullptr)) done();
}

} // namespace ctl
