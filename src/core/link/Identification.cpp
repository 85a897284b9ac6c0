#include "core/link/Identification.h"

#include <algorithm>
#include <utility>

#include "core/common/MessageTexts.h"
#include "core/app/Texts.h"
#include "core/link/DeviceTypes.h"

namespace ctl {
namespace {

constexpr const char* kDash = "-";

// " v.3." from the major byte; the minor byte's two digits follow.
std::string versionMajorText(std::uint8_t major) {
    // TwoDigits() caps the byte at 99 and stoi drops the leading zero: 3 becomes "03", then 3.
    return " v." + std::to_string(std::stoi(TwoDigits(major))) + ".";
}

} // namespace

Identification::Identification(SerialLink& link, MainLinkView& mainView)
    : link_(link), view_(mainView), watchdog_(link.scheduler(), [this] { silenceTimeout(); }) {
    link_.setHandlers(OpFlag::opIdentRead, {[this](std::uint8_t b) { identByte(b); },
                                            [this] { identSend(); }, [this] { identAfter(); }});
    link_.setHandlers(OpFlag::opBootInfoRead, {[this](std::uint8_t b) { bootByte(b); },
                                               [this] { bootSend(); }, [this] { bootAfter(); }});
}

// The handlers capture this, so they must not outlive the object.
Identification::~Identification() {
    link_.clearHandlers(OpFlag::opIdentRead);
    link_.clearHandlers(OpFlag::opBootInfoRead);
}

void Identification::start(Finished finished) {
    link_.beginOperation({[this](const Error& error) { lineFailed(error); },
                          [this] { watchdog_.start(kIdentSilenceTimeoutMs); },
                          [this] { // another operation took over the link
                              watchdog_.stop();
                              running_ = false;
                              finished_ = nullptr;
                          }});
    identity_ = Identity{};
    finished_ = std::move(finished);
    running_ = true;
    link_.trace().phase("identity");
    link_.setOp(OpFlag::opIdentRead, true);
    gIdentIndex = 0;
    link_.LinkRaiseRts();
    watchdog_.start(kIdentSilenceTimeoutMs);
}

// The first command byte with mark parity, then clocks with space parity.
void Identification::sendClock(std::uint8_t command) {
    // The index is 0 only for the command byte of each phase, which is why identAfter() resets it
    // before the boot read.
    if (gIdentIndex == 0) {
        link_.LinkSetParity(Parity::Mark);
    } else {
        link_.LinkSetParity(Parity::Space);
        link_.LinkRaiseRts();
    }
    link_.LinkSendByte(command);
}

void Identification::identSend() { sendClock(kCmdIdentRead); }

void Identification::identByte(std::uint8_t b) {
    const int i = gIdentIndex;
    if (i == 0) {
        identity_.gIdentFormat = b;
        identity_.gDeviceType = b;
    } else if (i == 1) {
        // In the basic layout the type spans two bytes, high byte first: 0 and 4 give 4. The
        // extended layout takes byte 1 alone, replacing the value stored from byte 0.
        identity_.gDeviceType = identity_.extendedLayout() ? b : identity_.gDeviceType * 256 + b;
        view_.showIdentityField(IdentityField::DeviceType, MainTypeName(identity_.gDeviceType));
        view_.setCopyCommandsEnabled(HasCopySupport(identity_.gDeviceType));
    } else if (identity_.extendedLayout()) {
        extendedByte(i, b);
    } else {
        basicByte(i, b);
    }
    ++identity_.bytesRead;
    ++gIdentIndex; // after a missing-firmware byte 2 this passes 128: the read ends
    link_.LinkDropRts();
}

void Identification::extendedByte(int i, std::uint8_t b) {
    Identity& id = identity_;
    switch (i) {
    case 2:
        id.gSoftwareState = b;
        if (b == kFirmwareUsableState) {
            view_.showRemark(txtRemarkUpdateable);
        } else {
            // The rest of the block is not read in this state, so the fields it would have filled
            // show a dash. Moving the index to the end makes identAfter() finish the read after
            // three bytes.
            for (auto field : {IdentityField::ProductionDate, IdentityField::SerialNumber,
                               IdentityField::SoftwareVersion, IdentityField::ReleaseDate}) {
                view_.showIdentityField(field, kDash);
            }
            view_.showRemark(txtRemarkUpdateNeeded);
            gIdentIndex = kIdentityBlockSize;
        }
        break;
    // Major and minor arrive separately, and the text is shown only when complete: 3 and 7 give "
    // v.3.07".
    case 3: id.softwareVersion = versionMajorText(b); break;
    case 4:
        id.softwareVersion += TwoDigits(b);
        view_.showIdentityField(IdentityField::SoftwareVersion, id.softwareVersion);
        break;
    case 5: id.gReleaseYear = "20" + TwoDigits(b); break;
    case 6: id.gReleaseMonth = TwoDigits(b); break;
    case 7: id.gReleaseDay = TwoDigits(b); showReleaseDate(); break;
    case 8: id.gLoaderCode = b; break;
    case 9: id.gProdYear = "20" + TwoDigits(b); break;
    case 10: id.gProdMonth = TwoDigits(b); break;
    case 11: id.gProdDay = TwoDigits(b); showProductionDate(); break;
    case 12: case 13: case 14: case 15: addSerialByte(i - 12, b); break;
    case 17: id.displayMinimum = b; break;
    case 18: id.displayMaximum = b; break;
    case 19: id.displayOptimum = b; break;
    case 27: id.gManufacturerCode = b; break;
    default: break;
    }
}

void Identification::basicByte(int i, std::uint8_t b) {
    Identity& id = identity_;
    switch (i) {
    case 2: id.gProdYear = "20" + TwoDigits(b); break;
    case 3: id.gProdMonth = TwoDigits(b); break;
    case 4: id.gProdDay = TwoDigits(b); showProductionDate(); break;
    case 5: case 6: case 7: case 8: addSerialByte(i - 5, b); break;
    case 16: id.displayMinimum = b; break;
    case 17: id.displayMaximum = b; break;
    case 18: id.displayOptimum = b; break;
    case 20:
        id.gManufacturerCode = b;
        if (const std::string_view branded = ManufacturerTypeName(id.gDeviceType, b); !branded.empty()) {
            view_.showIdentityField(IdentityField::DeviceType, std::string(branded));
        }
        break;
    case 66: id.softwareVersion = versionMajorText(b); break;
    case 67:
        id.softwareVersion += TwoDigits(b);
        view_.showIdentityField(IdentityField::SoftwareVersion, id.softwareVersion);
        break;
    case 68: id.gReleaseYear = "20" + TwoDigits(b); break;
    case 69: id.gReleaseMonth = TwoDigits(b); break;
    case 70:
        id.gReleaseDay = TwoDigits(b);
        showReleaseDate();
        view_.showRemark(IsUpdateableBasicType(id.gDeviceType) ? txtRemarkUpdateable : txtRemarkNotUpdateable);
        break;
    default: break;
    }
}

void Identification::addSerialByte(int k, std::uint8_t b) {
    // Lowest byte first: 0x10, 0x27, 0, 0 give 0x2710, shown as 10000 once the fourth byte is in.
    identity_.gSerialNumber |= static_cast<std::uint32_t>(b) << (8 * k);
    if (k == 3) {
        view_.showIdentityField(IdentityField::SerialNumber, SerialNumberText(identity_.gSerialNumber));
    }
}

void Identification::showProductionDate() {
    view_.showIdentityField(IdentityField::ProductionDate, ProductionDateText(identity_, currentLanguage()));
}

void Identification::showReleaseDate() {
    view_.showIdentityField(IdentityField::ReleaseDate, ReleaseDateText(identity_, currentLanguage()));
}

void Identification::identAfter() {
    if (gIdentIndex < kIdentityBlockSize) {
        link_.LinkRaiseRts();
        return;
    }
    link_.setOp(OpFlag::opIdentRead, false);
    gIdentIndex = 0;
    if (!identity_.firmwareUsable()) { // extended layout without firmware: stay idle
        finish({});
        return;
    }
    link_.trace().phase("boot information");
    link_.setOp(OpFlag::opBootInfoRead, true);
    link_.LinkRaiseRts();
}

void Identification::bootSend() { sendClock(kCmdBootInfoRead); }

void Identification::bootByte(std::uint8_t b) {
    // The sixth byte is the version; a zero, which BootVersionText() would turn into an empty
    // text, is replaced.
    if (gIdentIndex == 5) identity_.gBootVersion = b == 0 ? kBootVersionWhenZero : b;
    ++gIdentIndex;
    link_.LinkDropRts();
}

void Identification::bootAfter() {
    if (gIdentIndex < kBootInfoBlockSize) {
        link_.LinkRaiseRts();
        return;
    }
    link_.setOp(OpFlag::opBootInfoRead, false);
    gIdentIndex = 0;
    if (identity_.extendedLayout()) { // stays at the contact baud
        finish({});
        return;
    }
    // The watchdog is not stopped before the switch, so silence during it can still end the run
    // through silenceTimeout().
    link_.startBaudSwitch([this] { finish({}); }); // raises RTS
}

void Identification::finish(const Result<void>& result) {
    watchdog_.stop();
    running_ = false;
    if (result) link_.trace().identified(identity_);
    link_.trace().outcome("identification", result ? "ok" : "failed", result ? "" : result.error().message);
    link_.endOperation();
    if (auto finished = std::exchange(finished_, nullptr)) finished(result);
}

void Identification::silenceTimeout() {
    if (!running_) {
        watchdog_.stop();
        return;
    }
    link_.clearAllOps();
    link_.LinkDropRts();
    link_.LinkClose();
    const bool wasConnected = std::exchange(link_.gConnected, false);
    const std::string detail = Tx(msgIdentStopped, {link_.port() ? link_.port()->name() : Tx(msgThePort)});
    link_.trace().timeout(detail);
    if (wasConnected) {
        applyNotConnectedLook(view_);
        reportConnectionFailure(view_, detail);
    }
    finish(makeError(detail));
}

void Identification::lineFailed(const Error& error) {
    // The port is closed already. The main window is told by the link's line-lost
    // handler (see Connection); here the identification just ends.
    finish(error);
}

} // namespace ctl
