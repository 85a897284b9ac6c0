// An Ethernet serial server reached over TCP with RFC 2217, named rfc2217://host:port.
//
// On open it connects (TCP_NODELAY), offers COM-PORT-OPTION and sets 8 data bits,
// 1 stop bit, the parity (MARK 4 / SPACE 5), the baud, no flow control, DTR and RTS
// on, and asks to be told of every CTS change (SET-MODEMSTATE-MASK); open() returns once
// the server has accepted the option and acknowledged the parity, or fails with a clear
// message. CTS comes from the server's NOTIFY-MODEMSTATE.
//
// Everything written goes out in order. A parity change holds back what follows it
// until the server has acknowledged it, so no byte leaves with the wrong ninth bit.
//
// A reader thread receives from the socket and posts every event to the scheduler.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ports/TcpSocket.h"
#include "ports/ThreadedPort.h"

namespace ctl {

class Rfc2217Port final : public ThreadedPort {
public:
    // `endpoint` is host:port, as it follows "rfc2217://" in the port name.
    Rfc2217Port(std::string name, tcp::Endpoint endpoint, Scheduler& scheduler);
    ~Rfc2217Port() override;

    Result<void> open() override;
    void close() override;
    Result<void> setBaud(int rate) override;
    Result<void> setParity(Parity parity) override;
    void setRts(bool on) override;
    void writeByte(std::uint8_t byte) override;

    // How long open() waits for the server's answers, and a parity change for its
    // acknowledgement, in milliseconds.
    static constexpr int kDefaultAnswerTimeoutMs = 3000;
    void setAnswerTimeout(int milliseconds) { answerTimeoutMs_ = milliseconds; }

private:
    struct Shared; // what the reader thread and posted tasks share with the port
    Shared& state() const;
    struct Outgoing {
        std::vector<std::uint8_t> bytes;
        bool parityChange = false;
    };

    void queue(std::vector<std::uint8_t> bytes, bool parityChange = false);
    void flush();
    void onParityAcknowledged();
    void readerLoop(std::shared_ptr<Shared> shared, int fd);
    std::string label() const { return "rfc2217://" + endpoint_.text(); }

    tcp::Endpoint endpoint_;
    std::thread reader_;
    int answerTimeoutMs_ = kDefaultAnswerTimeoutMs;
    std::deque<Outgoing> outbox_;
    bool awaitingParityAck_ = false;
    std::uint64_t parityChangesSent_ = 0;
};

} // namespace ctl
