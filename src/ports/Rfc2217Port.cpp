#include "ports/Rfc2217Port.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <sys/socket.h>

#include "core/app/MessageTexts.h"
#include "ports/Rfc2217Protocol.h"

namespace ctl {
namespace r = rfc2217;

struct Rfc2217Port::Shared : ThreadedPort::LineState {
    // The base's mutex guards these too.
    std::condition_variable changed;
    bool comPortAccepted = false;
    bool comPortRefused = false;
    std::uint64_t parityAcks = 0;
    bool connectionLost = false;
};

namespace {

std::uint8_t parityCode(Parity parity) {
    return parity == Parity::Mark ? r::kParityMark : r::kParitySpace;
}

} // namespace

Rfc2217Port::Rfc2217Port(std::string name, tcp::Endpoint endpoint, Scheduler& scheduler)
    : ThreadedPort(std::move(name), scheduler), endpoint_(std::move(endpoint)) {}

Rfc2217Port::Shared& Rfc2217Port::state() const { return static_cast<Shared&>(*shared_); }

Rfc2217Port::~Rfc2217Port() { close(); }

Result<void> Rfc2217Port::open() {
    if (isOpen()) return {};
    auto connected = tcp::connectTo(endpoint_, answerTimeoutMs_);
    if (!connected) {
        return makeError(Tx(msgCheckSerialServer, {connected.error().message}));
    }
    fd_ = *connected;
    auto shared = std::make_shared<Shared>();
    attachLineState(shared);
    outbox_.clear();
    awaitingParityAck_ = false;
    parityChangesSent_ = 0;
    rts_ = true;
    cts_ = false;

    std::vector<std::uint8_t> hello;
    r::appendNegotiation(hello, r::kWill, r::kOptionComPort);
    r::appendNegotiation(hello, r::kWill, r::kOptionBinary);
    r::appendNegotiation(hello, r::kDo, r::kOptionBinary);
    r::appendNegotiation(hello, r::kWill, r::kOptionSuppressGoAhead);
    r::appendNegotiation(hello, r::kDo, r::kOptionSuppressGoAhead);
    r::appendBaudrate(hello, r::kSetBaudrate, static_cast<std::uint32_t>(baud_));
    r::appendSubnegotiation(hello, r::kSetDatasize, 8);
    r::appendSubnegotiation(hello, r::kSetParity, parityCode(parity_));
    r::appendSubnegotiation(hello, r::kSetStopsize, 1);
    r::appendSubnegotiation(hello, r::kSetControl, r::kControlNoFlowControl);
    r::appendSubnegotiation(hello, r::kSetControl, r::kControlDtrOn);
    r::appendSubnegotiation(hello, r::kSetControl, r::kControlRtsOn);
    r::appendSubnegotiation(hello, r::kSetModemstateMask, r::kModemCts | r::kModemDeltaCts);
    parityChangesSent_ = 1;
    if (!tcp::sendAll(fd_, hello)) {
        tcp::closeSocket(fd_);
        return makeError(Tx(msgClosedDuringSetUp, {label()}));
    }
    reader_ = std::thread(&Rfc2217Port::readerLoop, this, shared, fd_);

    std::unique_lock lock(shared->mutex);
    const bool answered = shared->changed.wait_for(
        lock, std::chrono::milliseconds(answerTimeoutMs_), [&] {
            return shared->comPortRefused || shared->connectionLost ||
                   (shared->comPortAccepted && shared->parityAcks >= 1);
        });
    std::string problem;
    if (shared->comPortRefused) {
        problem = Tx(msgNoComPortOption, {label()});
    } else if (shared->connectionLost) {
        problem = Tx(msgClosedDuringSetUp, {label()});
    } else if (!answered) {
        problem = Tx(msgNoSetUpAnswer, {label(), std::to_string(answerTimeoutMs_)});
    }
    lock.unlock();
    if (!problem.empty()) {
        close();
        return makeError(problem);
    }
    return {};
}

void Rfc2217Port::close() {
    if (fd_ < 0) return;
    shared_->port = nullptr;
    ::shutdown(fd_, SHUT_RDWR); // wakes the reader
    if (reader_.joinable()) reader_.join();
    tcp::closeSocket(fd_);
    outbox_.clear();
    rts_ = false;
    cts_ = false;
}

Result<void> Rfc2217Port::setBaud(int rate) {
    if (rate <= 0) return makeError(Tx(msgBaudNotValid, {std::to_string(rate)}));
    baud_ = rate;
    if (isOpen()) {
        std::vector<std::uint8_t> bytes;
        r::appendBaudrate(bytes, r::kSetBaudrate, static_cast<std::uint32_t>(rate));
        queue(std::move(bytes));
    }
    return {};
}

Result<void> Rfc2217Port::setParity(Parity parity) {
    if (parity == parity_) return {};
    parity_ = parity;
    if (isOpen()) {
        std::vector<std::uint8_t> bytes;
        r::appendSubnegotiation(bytes, r::kSetParity, parityCode(parity));
        queue(std::move(bytes), true);
    }
    return {};
}

void Rfc2217Port::setRts(bool on) {
    if (!isOpen() || on == rts_) return;
    rts_ = on;
    std::vector<std::uint8_t> bytes;
    r::appendSubnegotiation(bytes, r::kSetControl, on ? r::kControlRtsOn : r::kControlRtsOff);
    queue(std::move(bytes));
}

void Rfc2217Port::writeByte(std::uint8_t byte) {
    if (!isOpen()) return;
    std::vector<std::uint8_t> bytes;
    r::appendData(bytes, byte);
    queue(std::move(bytes));
}

void Rfc2217Port::queue(std::vector<std::uint8_t> bytes, bool parityChange) {
    outbox_.push_back({std::move(bytes), parityChange});
    flush();
}

// Sends what may go now, in one TCP write: everything up to and including the next
// parity change, which then holds the rest until the server acknowledges it.
void Rfc2217Port::flush() {
    if (awaitingParityAck_ || outbox_.empty() || fd_ < 0) return;
    std::vector<std::uint8_t> batch;
    while (!outbox_.empty() && !awaitingParityAck_) {
        Outgoing& next = outbox_.front();
        batch.insert(batch.end(), next.bytes.begin(), next.bytes.end());
        if (next.parityChange) {
            awaitingParityAck_ = true;
            const std::uint64_t change = ++parityChangesSent_;
            std::weak_ptr<LineState> weak = shared_;
            scheduler_.postDelayed(Micros{answerTimeoutMs_} * 1000, [weak, change] {
                auto shared = weak.lock();
                if (!shared || !shared->port) return;
                auto* port = static_cast<Rfc2217Port*>(shared->port);
                std::unique_lock lock(shared->mutex);
                const bool late = static_cast<Shared&>(*shared).parityAcks < change;
                lock.unlock();
                if (late && port->awaitingParityAck_) {
                    port->fail(Tx(msgNoParityAck, {port->label()}));
                }
            });
        }
        outbox_.pop_front();
    }
    if (!tcp::sendAll(fd_, batch)) failLater(Tx(msgConnectionLost, {label()}));
}

void Rfc2217Port::onParityAcknowledged() {
    std::unique_lock lock(shared_->mutex);
    const bool allAcknowledged = state().parityAcks >= parityChangesSent_;
    lock.unlock();
    if (allAcknowledged) {
        awaitingParityAck_ = false;
        flush();
    }
}

void Rfc2217Port::readerLoop(std::shared_ptr<Shared> shared, int fd) {
    r::TelnetParser parser;
    std::vector<std::uint8_t> replies;
    std::uint8_t buffer[4096];
    auto post = [&](auto task) { postToPort<Rfc2217Port>(shared, std::move(task)); };
    for (;;) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            {
                std::lock_guard lock(shared->mutex);
                shared->connectionLost = true;
            }
            shared->changed.notify_all();
            post([](Rfc2217Port& port) {
                port.fail(Tx(msgServerClosed, {port.label()}));
            });
            return;
        }
        bool dataArrived = false;
        replies.clear();
        parser.feed(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)),
                    [&](const r::TelnetEvent& e) {
            using Kind = r::TelnetEvent::Kind;
            if (e.kind == Kind::Data) {
                std::lock_guard lock(shared->mutex);
                shared->received.push_back(e.byte);
                dataArrived = true;
            } else if (e.kind == Kind::Negotiation) {
                if (e.option == r::kOptionComPort) {
                    std::lock_guard lock(shared->mutex);
                    if (e.byte == r::kDo) shared->comPortAccepted = true;
                    if (e.byte == r::kDont) shared->comPortRefused = true;
                } else if (e.option != r::kOptionBinary && e.option != r::kOptionSuppressGoAhead) {
                    // Options we did not offer: decline, so the server stops asking.
                    if (e.byte == r::kDo) r::appendNegotiation(replies, r::kWont, e.option);
                    if (e.byte == r::kWill) r::appendNegotiation(replies, r::kDont, e.option);
                }
            } else if (e.option == r::kOptionComPort && !e.payload.empty()) {
                const std::uint8_t command = e.payload[0];
                if (command == r::kServerReply + r::kSetParity) {
                    { std::lock_guard lock(shared->mutex); ++shared->parityAcks; }
                    post([](Rfc2217Port& port) { port.onParityAcknowledged(); });
                } else if (command == r::kServerReply + r::kNotifyModemstate && e.payload.size() >= 2) {
                    const bool level = (e.payload[1] & r::kModemCts) != 0;
                    post([level](Rfc2217Port& port) { port.ctsArrived(level); });
                }
            }
        });
        shared->changed.notify_all();
        if (!replies.empty()) { // sent from the loop, so writes never interleave
            post([replies](Rfc2217Port& port) { tcp::sendAll(port.fd_, replies); });
        }
        if (dataArrived) postDataAvailable(shared);
    }
}

} // namespace ctl
