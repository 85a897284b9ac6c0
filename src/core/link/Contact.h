// Contact establishment, the logic of the contact dialog ContactDialog: the port is
// opened at 2400 baud and polled with P1, P2, P3, ... every 48 ms, switching between
// 2400 and 9600 baud every 52 ticks, until the controller has answered three times in
// a row with A1 or A2. Then the link switches to mark parity; the first byte received
// after that marks the contact, and the next tick hands over to the identification.
// The polling has no limit of its own: it runs until the user aborts. A port that
// connects in the background (RFC 2217) is waited for first, with the dialog saying so.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/common/Result.h"
#include "core/link/LinkViews.h"
#include "core/link/Scheduler.h"
#include "core/link/SerialLink.h"

namespace ctl {

inline constexpr Millis kContactTickMs = 48;
inline constexpr std::int32_t kContactTicksPerBaud = 52;
inline constexpr int kContactMatchesNeeded = 3;

class ContactOperation {
public:
    // `onContactMade` runs at the tick that completes the contact, after the main
    // window got its connected look; it starts the identification.
    ContactOperation(SerialLink& link, MainLinkView& mainView, std::function<void()> onContactMade);
    ~ContactOperation();
    ContactOperation(const ContactOperation&) = delete;
    ContactOperation& operator=(const ContactOperation&) = delete;

    // Dialog activation. Fails (and shows the failure in the dialog) when the port
    // cannot be opened.
    Result<void> activate(ContactView& view);
    // The "Abort" button: RTS off, port closed, polling stopped, dialog closed. Does
    // nothing once the contact is made or has failed.
    void abort();
    bool running() const { return view_ != nullptr; }

    // Contact state, program-wide in the dialog's terms.
    std::uint8_t gContactPoll = 0;
    std::int32_t gContactTicks = 0;
    std::string gContactAnswer;
    std::uint8_t gContactMatches = 0;

private:
    void startPolling();
    void tick();
    void answerByte(std::uint8_t b);
    void fail(const Error& error);
    void finish();

    SerialLink& link_;
    MainLinkView& mainView_;
    std::function<void()> onContactMade_;
    ContactView* view_ = nullptr;
    bool awaitingLine_ = false; // the port is still connecting; polling starts after it
    Timer tKommunikacio_;
};

// The moving square of the contact dialog: every 200 ms the state advances 0..16; for
// states 1 to 16 the square's left edge moves to the returned pixel position, state 0
// leaves it where it is.
class ContactAnimation {
public:
    static constexpr Millis kIntervalMs = 200;
    std::optional<int> next();

private:
    int state_ = 0;
};

} // namespace ctl
