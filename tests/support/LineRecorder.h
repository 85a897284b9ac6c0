// A Port that passes everything on to another port and, while recording, writes down
// what the program puts on the line: every byte with its ninth bit, every RTS edge,
// every baud change, open and close. Received bytes and CTS changes pass through
// unrecorded: the log is what the program sends, the controller's part stays out.
//
// One event a line: "M 0F" / "S 12" (a byte with mark or space parity), "RTS 1",
// "RTS 0", "BAUD 57600", "OPEN", "CLOSE".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/link/Port.h"

namespace ctl::test {

class LineRecorder final : public Port, private PortListener {
public:
    explicit LineRecorder(Port& inner) : inner_(inner) { inner_.setListener(this); }
    ~LineRecorder() override { inner_.setListener(nullptr); }
    LineRecorder(const LineRecorder&) = delete;
    LineRecorder& operator=(const LineRecorder&) = delete;

    void startRecording() {
        log_.clear();
        bytes_ = 0;
        recording_ = true;
    }
    void stopRecording() { recording_ = false; }
    const std::string& log() const { return log_; }
    std::uint64_t bytesWritten() const { return bytes_; }

    std::string name() const override { return inner_.name(); }
    Result<void> open() override {
        note("OPEN");
        return inner_.open();
    }
    void close() override {
        if (inner_.isOpen()) note("CLOSE");
        inner_.close();
    }
    bool isOpen() const override { return inner_.isOpen(); }
    bool connecting() const override { return inner_.connecting(); }
    Result<void> setBaud(int rate) override {
        if (rate != inner_.baud()) note("BAUD " + std::to_string(rate));
        return inner_.setBaud(rate);
    }
    int baud() const override { return inner_.baud(); }
    Result<void> setParity(Parity parity) override { return inner_.setParity(parity); }
    Parity parity() const override { return inner_.parity(); }
    void setRts(bool on) override {
        if (on != inner_.rts()) note(on ? "RTS 1" : "RTS 0");
        inner_.setRts(on);
    }
    bool rts() const override { return inner_.rts(); }
    bool cts() const override { return inner_.cts(); }
    std::size_t unsentBytes() const override { return inner_.unsentBytes(); }
    void writeByte(std::uint8_t byte) override {
        if (recording_) {
            char text[8];
            std::snprintf(text, sizeof text, "%c %02X", inner_.parity() == Parity::Mark ? 'M' : 'S', byte);
            note(text);
            ++bytes_;
        }
        inner_.writeByte(byte);
    }
    std::size_t bytesWaiting() const override { return inner_.bytesWaiting(); }
    std::optional<std::uint8_t> readByte() override { return inner_.readByte(); }
    void setListener(PortListener* listener) override { listener_ = listener; }

private:
    void onDataAvailable() override {
        if (listener_) listener_->onDataAvailable();
    }
    void onCtsChanged() override {
        if (listener_) listener_->onCtsChanged();
    }
    void onPortFailed(const Error& error) override {
        if (listener_) listener_->onPortFailed(error);
    }
    void note(const std::string& event) {
        if (!recording_) return;
        log_ += event;
        log_ += '\n';
    }

    Port& inner_;
    PortListener* listener_ = nullptr;
    bool recording_ = false;
    std::string log_;
    std::uint64_t bytes_ = 0;
};

} // namespace ctl::test
