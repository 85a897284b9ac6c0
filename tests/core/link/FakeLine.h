// A scripted serial line for the link tests: a Port on virtual time whose far end is
// a small fake controller. CTS follows RTS after a delay, written bytes reach the
// controller only at its baud rate, and its answers arrive after a delay (and only if
// the port then runs at the controller's rate). Every written byte is recorded with
// its parity and baud.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/common/LinkConstants.h"
#include "core/link/LinkViews.h"
#include "core/link/Port.h"
#include "core/link/VirtualScheduler.h"

namespace ctl::test {

struct SentByte {
    std::uint8_t byte;
    Parity parity;
    int baud;
    bool operator==(const SentByte&) const = default;
};

class FakePort : public Port {
public:
    // The far end: gets each byte that arrives intact, returns its answer bytes.
    using Controller = std::function<std::vector<std::uint8_t>(std::uint8_t, Parity)>;

    explicit FakePort(VirtualScheduler& scheduler) : scheduler_(scheduler) {}

    Controller controller;
    int controllerBaud = 2400;
    Micros ctsDelay = 300;     // from an RTS change to the CTS change
    Micros answerDelay = 600;  // from a written byte to its answer
    bool ctsFollowsRts = true; // false: the controller never moves CTS
    std::optional<Error> openError;
    std::vector<SentByte> sent;
    int openCount = 0;
    std::size_t unsent = 0; // what unsentBytes() reports: writes held back by the line

    std::string name() const override { return "fake"; }
    Result<void> open() override {
        if (openError) return *openError;
        open_ = true;
        rts_ = true;
        ++openCount;
        changeCtsLater();
        return {};
    }
    void close() override {
        open_ = false;
        rts_ = false;
        cts_ = false;
        received_.clear();
    }
    bool isOpen() const override { return open_; }
    Result<void> setBaud(int rate) override {
        baud_ = rate;
        return {};
    }
    int baud() const override { return baud_; }
    Result<void> setParity(Parity parity) override {
        parity_ = parity;
        return {};
    }
    Parity parity() const override { return parity_; }
    void setRts(bool on) override {
        if (!open_ || rts_ == on) return;
        rts_ = on;
        changeCtsLater();
    }
    bool rts() const override { return rts_; }
    bool cts() const override { return cts_; }
    void writeByte(std::uint8_t byte) override {
        if (!open_) return;
        sent.push_back({byte, parity_, baud_});
        if (!controller || baud_ != controllerBaud) return; // garbled at another baud
        const std::vector<std::uint8_t> answer = controller(byte, parity_);
        for (std::uint8_t b : answer) arriveLater(b);
    }
    std::size_t unsentBytes() const override { return unsent; }
    std::size_t bytesWaiting() const override { return received_.size(); }
    std::optional<std::uint8_t> readByte() override {
        if (received_.empty()) return std::nullopt;
        const std::uint8_t b = received_.front();
        received_.pop_front();
        return b;
    }
    void setListener(PortListener* listener) override { listener_ = listener; }

    // A byte from the far end, now.
    void inject(std::uint8_t b) {
        if (!open_) return;
        received_.push_back(b);
        if (listener_) listener_->onDataAvailable();
    }
    // A byte already in the port's buffer whose notification comes `notifyAfter` later,
    // as a port thread's notification waits its turn on the loop.
    void arriveUnnotified(std::uint8_t b, Micros notifyAfter) {
        if (!open_) return;
        received_.push_back(b);
        scheduler_.postDelayed(notifyAfter, [this] {
            if (open_ && listener_) listener_->onDataAvailable();
        });
    }
    // Several bytes reported with one notification, as some ports do.
    void injectBurst(const std::vector<std::uint8_t>& bytes) {
        if (!open_) return;
        received_.insert(received_.end(), bytes.begin(), bytes.end());
        if (listener_) listener_->onDataAvailable();
    }
    // The line fails: closed, then reported.
    void failLine(const std::string& message) {
        close();
        scheduler_.post([this, message] {
            if (listener_) listener_->onPortFailed(Error{message});
        });
    }
    // Sets CTS directly (for dispatch tests) and reports the change.
    void driveCts(bool level) {
        cts_ = level;
        if (listener_) listener_->onCtsChanged();
    }
    std::vector<std::uint8_t> sentBytes() const {
        std::vector<std::uint8_t> bytes;
        for (const auto& s : sent) bytes.push_back(s.byte);
        return bytes;
    }

private:
    void changeCtsLater() {
        if (!ctsFollowsRts) return;
        scheduler_.postDelayed(ctsDelay, [this] {
            if (!open_ || !ctsFollowsRts || cts_ == rts_) return;
            cts_ = rts_;
            if (listener_) listener_->onCtsChanged();
        });
    }
    void arriveLater(std::uint8_t b) {
        scheduler_.postDelayed(answerDelay, [this, b] {
            if (!open_ || baud_ != controllerBaud) return;
            inject(b);
        });
    }

    VirtualScheduler& scheduler_;
    PortListener* listener_ = nullptr;
    bool open_ = false;
    bool rts_ = false;
    bool cts_ = false;
    int baud_ = 2400;
    Parity parity_ = Parity::Space;
    std::deque<std::uint8_t> received_;
};

// A controller that answers contact polls, identity and boot reads, the baud switch
// and the disconnect, enough to drive the connection end to end.
class FakeController {
public:
    std::array<std::uint8_t, 128> identity{};
    std::array<std::uint8_t, 7> boot{};
    bool answerLoader = false;   // answer A2 instead of A1
    int silentAfterBytes = -1;   // stop answering after this many received bytes
    int bytesReceived = 0;
    int identBytesSent = 0;
    int bootReads = 0;

    explicit FakeController(FakePort& port) : port_(port) {
        port_.controller = [this](std::uint8_t b, Parity p) { return onByte(b, p); };
    }

    std::vector<std::uint8_t> onByte(std::uint8_t b, Parity parity) {
        ++bytesReceived;
        if (silentAfterBytes >= 0 && bytesReceived > silentAfterBytes) {
            port_.ctsFollowsRts = false;
            return {};
        }
        namespace lc = link_constants;
        const auto& answer = answerLoader ? lc::kAnswerLoader : lc::kAnswerFirmware;
        if (!commandMode_) {
            if (parity == Parity::Mark) { // the host switched to command framing
                commandMode_ = true;
                return {answer[0]};
            }
            for (std::size_t i = 0; i < 3; ++i) {
                if (b == lc::kContactPoll[i]) return {answer[i]};
            }
            return {};
        }
        if (parity == Parity::Mark) {
            command_ = b;
            index_ = 0;
            if (b == 0x0B) guardedLeft_ = 17;
        }
        switch (command_) {
        case 0x02:
            ++identBytesSent;
            return {identity[index_++ % 128]};
        case 0x04:
            if (index_ == 0) ++bootReads;
            return {boot[index_++ % 7]};
        case 0x0B:
            if (parity == Parity::Space && --guardedLeft_ == 0) { // the baud code
                static constexpr std::array<int, 6> kRates = {2400, 9600, 19200, 38400, 57600, 115200};
                if (b < kRates.size()) port_.controllerBaud = kRates[b];
            }
            return {};
        default:
            return {};
        }
    }

private:
    FakePort& port_;
    bool commandMode_ = false;
    std::uint8_t command_ = 0;
    int index_ = 0;
    int guardedLeft_ = 0;
};

// Records what the connection shows on the main window.
class RecordingMainView : public MainLinkView {
public:
    std::optional<MainLook> look;
    std::string status;
    std::optional<bool> copyEnabled;
    std::map<IdentityField, std::string> fields;
    std::string remark;
    int beeps = 0;
    std::vector<std::string> failures; // "line1 | line2"

    void applyLook(MainLook l) override { look = l; }
    void setStatusText(const std::string& text) override { status = text; }
    void setCopyCommandsEnabled(bool enabled) override { copyEnabled = enabled; }
    void showIdentityField(IdentityField field, const std::string& text) override { fields[field] = text; }
    void showRemark(MainText id) override { remark = Tx(id); }
    void beep() override { ++beeps; }
    void reportLinkFailure(const std::string& l1, const std::string& l2, const std::string&) override {
        failures.push_back(l1 + " | " + l2);
    }
};

class RecordingContactView : public ContactView {
public:
    std::vector<ContactDialogState> states;
    bool closed = false;
    void showContactState(const ContactDialogState& state) override { states.push_back(state); }
    void closeContactDialog() override { closed = true; }
};

} // namespace ctl::test
