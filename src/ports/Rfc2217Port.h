// An Ethernet serial server reached over TCP with RFC 2217, named rfc2217://host:port.
//
// open() returns at once and the port sets itself up in the background (connecting()
// is true meanwhile): it connects (TCP_NODELAY), offers COM-PORT-OPTION and sets 8 data
// bits, 1 stop bit, the parity (MARK 4 / SPACE 5), the baud, no flow control, DTR and
// RTS on, and asks to be told of every CTS change (SET-MODEMSTATE-MASK). The set-up is
// done once the server has accepted the option and acknowledged the parity; a refusal,
// a lost connection or no answer within the answer time-out arrives as onPortFailed
// with a clear message. close() ends a set-up at any stage without waiting for it.
// CTS comes from the server's NOTIFY-MODEMSTATE.
//
// Everything written goes out in order. A parity change holds back what follows it
// until the server has acknowledged it, so no byte leaves with the wrong ninth bit.
// Meanwhile CTS changes are not passed on: a handshake only moves on once its byte has
// left, and unsentBytes() tells a transfer whether everything it wrote has gone.
// Writes never block the loop: what the socket does not take at once waits in a
// bounded queue, and a server that stops reading fails the port.
//
// A network thread connects and reads the set-up answers. Once set up, a loop that
// can wait on descriptors (Scheduler::watchReadable) reads and writes the socket on
// its own thread, and the network thread only writes what the socket could not take
// at once and waits for close. On other loops the network thread goes on reading and
// hands everything over in batches: one posted task per batch, however many messages
// it holds. Telnet negotiations are answered by whichever thread reads.
#pragma once

#include <array>
#include <span>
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
    bool isOpen() const override { return open_; }
    bool connecting() const override { return connecting_; }
    Result<void> setBaud(int rate) override;
    Result<void> setParity(Parity parity) override;
    void setRts(bool on) override;
    void writeByte(std::uint8_t byte) override;
    // Telnet-framed bytes (data, settings, RTS changes) held behind a parity change or
    // waiting in the socket's queue.
    std::size_t unsentBytes() const override;
    bool confirmsSettings() const override { return true; }
    void setSettingsListener(PortSettingsListener* listener) override { settingsListener_ = listener; }

    // How long the connection and then the server's set-up answers may take, and a
    // parity change its acknowledgement, in milliseconds.
    static constexpr int kDefaultAnswerTimeoutMs = 3000;
    void setAnswerTimeout(int milliseconds) { answerTimeoutMs_ = milliseconds; }

    // Received bytes the loop has not read yet are kept up to this many; more are lost,
    // as on a serial line whose receiver is not read.
    static constexpr std::size_t kMaxReceivedBytes = 64 * 1024;

    struct Shared; // what the network thread and posted tasks share with the port

private:
    Shared& state() const;
    void queue(std::span<const std::uint8_t> bytes, bool parityChange = false);
    void flush();
    void serverCts(bool level);
    void onParityAcknowledged();
    void onBaudAcknowledged();
    void deliverEvents();
    void readOnLoop();
    void readSocket();
    void startAnswerTimeout();
    void serve(std::shared_ptr<Shared> shared, std::vector<std::uint8_t> hello);
    std::string label() const { return "rfc2217://" + endpoint_.text(); }

    tcp::Endpoint endpoint_;
    std::thread network_;
    int answerTimeoutMs_ = kDefaultAnswerTimeoutMs;
    bool open_ = false;
    bool connecting_ = false;
    // What is held back behind the set-up or a parity change, in order, and where in it
    // each further parity change ends (the next batch goes up to and including it).
    std::vector<std::uint8_t> held_;
    std::vector<std::size_t> parityEnds_;
    std::vector<std::uint8_t> scratch_; // one message being framed
    bool notifiedCts_ = false;          // the level the listener last heard of
    bool awaitingParityAck_ = false;
    int watchedFd_ = -1; // the socket, while the loop reads it
    std::array<std::uint8_t, 16384> readBuffer_{};
    std::uint64_t parityChangesSent_ = 0;
    PortSettingsListener* settingsListener_ = nullptr;
    bool ownParityChangeSent_ = false; // a change made while open awaits its acknowledgement
    std::uint64_t baudAcks_ = 0;       // the set-up's own acknowledgement comes first
};

} // namespace ctl
