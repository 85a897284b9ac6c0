// The disconnect, the logic behind "Yes" of the question dialog DisconnectDialog: the
// main window takes its not-connected look at once, and the link sends the guarded
// disconnect command (0x13 mark, 16 guard bytes, 0x13 space), after which the port is
// closed. Types 1, 2 and 7 are disconnected by closing the port; a controller without
// firmware gets the single command byte.
//
// tKapcsSzunt closes the port 1000 ms after the last byte if the controller does not
// complete the command. Before that, a controller that gives no handshake event for
// kDisconnectSilenceTimeoutMs is given up: the port is closed, and the message says
// the contact is terminated but the controller did not confirm it.
#pragma once

#include <functional>

#include "core/link/Identity.h"
#include "core/link/LinkViews.h"
#include "core/link/Scheduler.h"
#include "core/link/SerialLink.h"

namespace ctl {

inline constexpr std::uint8_t kCmdDisconnect = 0x13;
inline constexpr Millis kDisconnectTimerMs = 1000;
inline constexpr Millis kDisconnectSilenceTimeoutMs = 2000;

class DisconnectOperation {
public:
    DisconnectOperation(SerialLink& link, MainLinkView& mainView);
    ~DisconnectOperation();
    DisconnectOperation(const DisconnectOperation&) = delete;
    DisconnectOperation& operator=(const DisconnectOperation&) = delete;

    // The disconnect command is offered only while the port is open.
    bool available() const { return link_.LinkIsOpen(); }
    // "Yes": the not-connected look, then the link part for the identified device.
    // `done` runs when the port is closed.
    void confirm(const Identity& identity, std::function<void()> done = {});
    bool running() const { return link_.op(OpFlag::opDisconnect); }

private:
    void send();
    void after();
    void timerExpired();
    void silenceTimeout();
    void closeLink();

    SerialLink& link_;
    MainLinkView& view_;
    bool firmwareMissing_ = false;
    std::function<void()> done_;
    Timer tKapcsSzunt_;
    Timer watchdog_;
};

} // namespace ctl
