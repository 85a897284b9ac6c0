// Identification of a contacted controller: three link phases run by the handlers of
// opIdentRead (command 0x02, the 128-byte identity block), opBootInfoRead (command
// 0x04, the 7-byte boot information) and, for the basic layout, the baud switch of
// SerialLink. Each identity byte is interpreted as it arrives and shown on the main
// window's connected page.
//
// A controller that falls silent is noticed: when no handshake event comes for
// kIdentSilenceTimeoutMs, the identification ends, the port is closed and the main
// window returns to its not-connected look with "Contact error!".
#pragma once

#include <cstdint>
#include <functional>

#include "core/common/Result.h"
#include "core/link/Identity.h"
#include "core/link/LinkViews.h"
#include "core/link/Scheduler.h"
#include "core/link/SerialLink.h"

namespace ctl {

inline constexpr std::uint8_t kCmdIdentRead = 0x02;
inline constexpr std::uint8_t kCmdBootInfoRead = 0x04;
inline constexpr Millis kIdentSilenceTimeoutMs = 2000;

class Identification {
public:
    using Finished = std::function<void(const Result<void>&)>;

    Identification(SerialLink& link, MainLinkView& mainView);
    ~Identification();
    Identification(const Identification&) = delete;
    Identification& operator=(const Identification&) = delete;

    // Starts the identity read: opIdentRead, gIdentIndex := 0, RTS on. `finished` runs
    // once the link is idle again (identified), or with the error that ended it.
    void start(Finished finished);
    bool running() const { return running_; }
    const Identity& identity() const { return identity_; }
    // After a firmware upgrade ended well: the controller runs its new firmware ("Z").
    void markFirmwareUsable() { identity_.gSoftwareState = kFirmwareUsableState; }

    std::uint8_t gIdentIndex = 0;

private:
    void identSend();
    void identByte(std::uint8_t b);
    void identAfter();
    void extendedByte(int i, std::uint8_t b);
    void basicByte(int i, std::uint8_t b);
    void bootSend();
    void bootByte(std::uint8_t b);
    void bootAfter();
    void sendClock(std::uint8_t command);
    void showProductionDate();
    void showReleaseDate();
    void addSerialByte(int k, std::uint8_t b);
    void finish(const Result<void>& result);
    void silenceTimeout();
    void lineFailed(const Error& error);

    SerialLink& link_;
    MainLinkView& view_;
    Identity identity_;
    Finished finished_;
    bool running_ = false;
    Timer watchdog_;
};

} // namespace ctl
