#include "ports/Rfc2217Port.h"

#include <bitset>
#include <optional>
#include <utility>

#include "core/common/MessageTexts.h"
#include "ports/Rfc2217Protocol.h"
#include "ports/SocketPump.h"

namespace ctl {
namespace r = rfc2217;

namespace {

// What the network thread tells the loop, in arrival order.
struct PortEvent {
    enum class Kind : std::uint8_t { Connected, Ready, SetupFailed, Lost, Data, Cts, ParityAck, BaudAck };
    Kind kind;
    bool level = false; // Cts
};

// Events waiting for the loop are kept up to this many. Beyond it only what still
// matters is kept: data and acknowledgements are read in full by an earlier event, and
// of CTS changes the last level.
constexpr std::size_t kMaxPendingEvents = 1024;

std::uint8_t parityCode(Parity parity) {
    return parity == Parity::Mark ? r::kParityMark : r::kParitySpace;
}

} // namespace

struct Rfc2217Port::Shared : ThreadedPort::LineState {
    tcp::SocketPump pump;
    // The base's mutex guards these too.
    std::vector<PortEvent> events;
    std::optional<bool> lateCts; // the last CTS level once `events` was full
    bool deliveryPosted = false;
    std::uint64_t parityAcks = 0;
    std::string setupFailure;
    std::string lossReason; // the socket error that ended the connection, if any
    // Text a server sent before the set-up was done, such as the "port in use" of a
    // server that turns a second client away: printable characters only, bounded.
    std::string banner;
    static constexpr std::size_t kMaxBanner = 120;

    // What reads the socket: the network thread until the set-up is done, then the
    // loop where it can wait on the socket itself. One reader at a time.
    std::string label;
    r::TelnetParser parser;
    bool comPortAccepted = false;
    bool ready = false;
    std::bitset<256> declinedDo, declinedWill; // each refused once, so a loop of requests ends
    std::vector<std::uint8_t> replies;

    // With the mutex held: queues an event; true when a delivery must be posted.
    bool push(PortEvent e);
    // Parses received bytes into events and answers Telnet negotiations; true when a
    // delivery must be posted.
    bool take(std::span<const std::uint8_t> bytes);
};

bool Rfc2217Port::Shared::push(PortEvent e) {
    using Kind = PortEvent::Kind;
    const bool mergeable = e.kind == Kind::Data || e.kind == Kind::ParityAck || e.kind == Kind::Cts;
    if (mergeable && !events.empty() && events.back().kind == e.kind &&
        (e.kind != Kind::Cts || events.back().level == e.level)) {
        return false;
    }
    if (mergeable && events.size() >= kMaxPendingEvents) {
        if (e.kind == Kind::Cts) lateCts = e.level;
        return false;
    }
    events.push_back(e);
    return !std::exchange(deliveryPosted, true);
}

bool Rfc2217Port::Shared::take(std::span<const std::uint8_t> bytes) {
    using Kind = PortEvent::Kind;
    replies.clear();
    bool postNeeded = false;
    {
        std::lock_guard lock(mutex);
        parser.feed(bytes, [&](const r::TelnetEvent& e) {
            using TelnetKind = r::TelnetEvent::Kind;
            if (e.kind == TelnetKind::Data) {
                if (!ready) {
                    const bool printable = e.byte >= 0x20 && e.byte < 0x7F;
                    if ((printable || !banner.empty()) && banner.size() < kMaxBanner) {
                        banner.push_back(printable ? static_cast<char>(e.byte) : ' ');
                    }
                    return;
                }
                if (received.size() < kMaxReceivedBytes) received.push_back(e.byte);
                postNeeded |= push({Kind::Data});
            } else if (e.kind == TelnetKind::Negotiation) {
                if (e.option == r::kOptionComPort) {
                    if (e.byte == r::kDo) comPortAccepted = true;
                    if (e.byte == r::kDont && !ready && setupFailure.empty()) {
                        setupFailure = Tx(msgNoComPortOption, {label});
                        postNeeded |= push({Kind::SetupFailed});
                    }
                } else if (e.option != r::kOptionBinary && e.option != r::kOptionSuppressGoAhead) {
                    // Options we did not offer: decline, so the server stops asking.
                    if (e.byte == r::kDo && !declinedDo.test(e.option)) {
                        declinedDo.set(e.option);
                        r::appendNegotiation(replies, r::kWont, e.option);
                    }
                    if (e.byte == r::kWill && !declinedWill.test(e.option)) {
                        declinedWill.set(e.option);
                        r::appendNegotiation(replies, r::kDont, e.option);
                    }
                }
            } else if (e.option == r::kOptionComPort && !e.payload.empty()) {
                const std::uint8_t command = e.payload[0];
                if (command == r::kServerReply + r::kSetParity) {
                    ++parityAcks;
                    postNeeded |= push({Kind::ParityAck});
                } else if (command == r::kServerReply + r::kSetBaudrate) {
                    postNeeded |= push({Kind::BaudAck});
                } else if (command == r::kServerReply + r::kNotifyModemstate && e.payload.size() >= 2) {
                    postNeeded |= push({Kind::Cts, (e.payload[1] & r::kModemCts) != 0});
                }
            }
        });
        if (!ready && comPortAccepted && parityAcks >= 1 && setupFailure.empty()) {
            ready = true;
            postNeeded |= push({Kind::Ready});
        }
    }
    // Straight from the reading thread: the pump keeps whole writes in order.
    if (!replies.empty()) pump.send(replies);
    return postNeeded;
}

Rfc2217Port::Rfc2217Port(std::string name, tcp::Endpoint endpoint, Scheduler& scheduler)
    : ThreadedPort(std::move(name), scheduler), endpoint_(std::move(endpoint)) {}

Rfc2217Port::Shared& Rfc2217Port::state() const { return static_cast<Shared&>(*shared_); }

Rfc2217Port::~Rfc2217Port() { close(); }

Result<void> Rfc2217Port::open() {
    if (isOpen()) return {};
    auto shared = std::make_shared<Shared>();
    if (!shared->pump.usable()) return makeError(Tx(msgNoFileDescriptors, {label()}));
    shared->label = label();
    attachLineState(shared);
    held_.clear();
    parityEnds_.clear();
    awaitingParityAck_ = true; // the set-up's parity, acknowledged with the set-up
    parityChangesSent_ = 1;
    ownParityChangeSent_ = false;
    baudAcks_ = 0;
    rts_ = true;
    cts_ = false;
    notifiedCts_ = false;
    open_ = true;
    connecting_ = true;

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
    network_ = std::thread(&Rfc2217Port::serve, this, shared, std::move(hello));
    return {};
}

void Rfc2217Port::close() {
    if (!open_) return;
    open_ = false;
    connecting_ = false;
    shared_->port = nullptr;
    if (watchedFd_ >= 0) scheduler_.unwatch(std::exchange(watchedFd_, -1));
    state().pump.stop(); // wakes the network thread at any stage
    if (network_.joinable()) network_.join();
    held_.clear();
    parityEnds_.clear();
    rts_ = false;
    cts_ = false;
    notifiedCts_ = false;
}

Result<void> Rfc2217Port::setBaud(int rate) {
    if (rate <= 0) return makeError(Tx(msgBaudNotValid, {std::to_string(rate)}));
    baud_ = rate;
    if (isOpen()) {
        scratch_.clear();
        r::appendBaudrate(scratch_, r::kSetBaudrate, static_cast<std::uint32_t>(rate));
        queue(scratch_);
    }
    return {};
}

Result<void> Rfc2217Port::setParity(Parity parity) {
    if (parity == parity_) return {};
    parity_ = parity;
    if (isOpen()) {
        scratch_.clear();
        r::appendSubnegotiation(scratch_, r::kSetParity, parityCode(parity));
        queue(scratch_, true);
    }
    return {};
}

void Rfc2217Port::setRts(bool on) {
    if (!isOpen() || on == rts_) return;
    rts_ = on;
    scratch_.clear();
    r::appendSubnegotiation(scratch_, r::kSetControl, on ? r::kControlRtsOn : r::kControlRtsOff);
    queue(scratch_);
}

void Rfc2217Port::writeByte(std::uint8_t byte) {
    if (!isOpen()) return;
    scratch_.clear();
    r::appendData(scratch_, byte);
    queue(scratch_);
}

std::size_t Rfc2217Port::unsentBytes() const {
    if (!isOpen()) return 0;
    return held_.size() + state().pump.queuedBytes();
}

void Rfc2217Port::queue(std::span<const std::uint8_t> bytes, bool parityChange) {
    if (held_.size() + bytes.size() > tcp::SocketPump::kMaxQueuedBytes) {
        held_.clear();
        parityEnds_.clear();
        failLater(Tx(msgHoldsBackBytes, {label(), std::to_string(tcp::SocketPump::kMaxQueuedBytes)}));
        return;
    }
    held_.insert(held_.end(), bytes.begin(), bytes.end());
    if (parityChange) parityEnds_.push_back(held_.size());
    flush();
}

// Sends what may go now, in one write: everything up to and including the next parity
// change, which then holds the rest until the server acknowledges it.
void Rfc2217Port::flush() {
    if (!open_ || connecting_ || awaitingParityAck_ || held_.empty()) return;
    std::size_t length = held_.size();
    if (!parityEnds_.empty()) {
        length = parityEnds_.front();
        parityEnds_.erase(parityEnds_.begin());
        for (std::size_t& end : parityEnds_) end -= length;
        awaitingParityAck_ = true;
        ownParityChangeSent_ = true;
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
    const auto sent = state().pump.send(std::span<const std::uint8_t>(held_.data(), length));
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(length));
    switch (sent) {
    case tcp::SocketPump::Sent::Ok: break;
    case tcp::SocketPump::Sent::QueueFull:
        failLater(Tx(msgDoesNotRead, {label()}));
        break;
    case tcp::SocketPump::Sent::Closed: failLater(Tx(msgConnectionLost, {label()})); break;
    }
}

// A CTS change from the server. While something written is still held back (behind a
// parity change or in the pump), a change cannot answer it: the controller has not got
// that byte or RTS change yet. Passing it on would move a transfer on past a byte that
// never left (a server that toggles CTS while withholding an acknowledgement), so the
// listener hears of changes only while everything written has left.
void Rfc2217Port::serverCts(bool level) {
    cts_ = level;
    if (!held_.empty() || state().pump.queuedBytes() > 0) return;
    if (level == notifiedCts_) return;
    notifiedCts_ = level;
    if (listener_) listener_->onCtsChanged();
}

void Rfc2217Port::onParityAcknowledged() {
    std::unique_lock lock(shared_->mutex);
    const bool allAcknowledged = state().parityAcks >= parityChangesSent_;
    lock.unlock();
    if (allAcknowledged) {
        awaitingParityAck_ = false;
        const bool own = std::exchange(ownParityChangeSent_, false);
        if (own && settingsListener_) settingsListener_->onParityConfirmed();
        if (isOpen()) flush();
    }
}

// The first acknowledgement answers the set-up's baud; each later one a change.
void Rfc2217Port::onBaudAcknowledged() {
    if (++baudAcks_ > 1 && settingsListener_) settingsListener_->onBaudConfirmed();
}

void Rfc2217Port::startAnswerTimeout() {
    std::weak_ptr<LineState> weak = shared_;
    scheduler_.postDelayed(Micros{answerTimeoutMs_} * 1000, [weak, ms = answerTimeoutMs_] {
        auto shared = weak.lock();
        if (!shared || !shared->port) return;
        auto* port = static_cast<Rfc2217Port*>(shared->port);
        if (port->connecting_) {
            port->failWith(Tx(msgNoSetUpAnswer, {port->label(), std::to_string(ms)}));
        }
    });
}

// Once set up, the loop reads the socket itself where it can wait on it: each message
// then costs no thread hop. Elsewhere the network thread goes on reading.
void Rfc2217Port::readOnLoop() {
    // Only where the socket is a descriptor the loop can watch (not on Windows).
    const auto fd = tcp::loopDescriptor(state().pump.socket());
    std::weak_ptr<LineState> weak = shared_;
    if (fd && *fd >= 0 && scheduler_.watchReadable(*fd, [weak] {
            auto shared = weak.lock();
            if (shared && shared->port) static_cast<Rfc2217Port*>(shared->port)->readSocket();
        })) {
        watchedFd_ = *fd;
    } else {
        state().pump.resumeReading();
    }
}

// On the loop: what the socket holds, read and delivered at once. The listener may
// close or destroy the port while it is told; nothing of the port is used after.
void Rfc2217Port::readSocket() {
    Shared& shared = state();
    const auto got = shared.pump.receive(readBuffer_);
    if (got.ended) {
        {
            std::lock_guard lock(shared.mutex);
            shared.lossReason = shared.pump.failure();
            shared.push({PortEvent::Kind::Lost});
        }
        deliverEvents();
        return;
    }
    if (got.count == 0) return;
    shared.take(std::span<const std::uint8_t>(readBuffer_.data(), got.count));
    deliverEvents();
}

// On the loop: everything the network thread has handed over since the last batch.
void Rfc2217Port::deliverEvents() {
    std::vector<PortEvent> events;
    std::optional<bool> lateCts;
    std::string setupFailure, lossReason, banner;
    {
        std::lock_guard lock(shared_->mutex);
        events.swap(state().events);
        lateCts = std::exchange(state().lateCts, std::nullopt);
        setupFailure = state().setupFailure;
        lossReason = state().lossReason;
        banner = state().banner;
        state().deliveryPosted = false;
    }
    using Kind = PortEvent::Kind;
    for (const PortEvent& e : events) {
        if (!isOpen()) return; // a listener closed the port
        switch (e.kind) {
        case Kind::Connected: startAnswerTimeout(); break;
        case Kind::Ready:
            connecting_ = false;
            readOnLoop();
            onParityAcknowledged();
            break;
        case Kind::SetupFailed: failWith(setupFailure); break;
        case Kind::Lost:
            if (connecting_) {
                while (!banner.empty() && banner.back() == ' ') banner.pop_back();
                failWith(banner.empty() ? Tx(msgClosedDuringSetUp, {label()})
                                        : Tx(msgClosedDuringSetUpSaying, {label(), banner}));
            }
            else if (!lossReason.empty()) fail(Tx(msgConnectionFailed, {label(), lossReason}));
            else fail(Tx(msgServerClosed, {label()}));
            break;
        case Kind::Data:
            if (listener_ && bytesWaiting() > 0) listener_->onDataAvailable();
            break;
        case Kind::Cts: serverCts(e.level); break;
        case Kind::ParityAck: onParityAcknowledged(); break;
        case Kind::BaudAck: onBaudAcknowledged(); break;
        }
    }
    if (lateCts && isOpen()) serverCts(*lateCts);
}

// The network thread: connects, sends the set-up, then serves the socket until the
// port closes or the connection ends.
void Rfc2217Port::serve(std::shared_ptr<Shared> shared, std::vector<std::uint8_t> hello) {
    using Kind = PortEvent::Kind;
    auto deliver = [&](bool postNeeded) {
        if (postNeeded) postToPort<Rfc2217Port>(shared, [](Rfc2217Port& port) { port.deliverEvents(); });
    };
    auto pushAndDeliver = [&](PortEvent e) {
        bool postNeeded;
        {
            std::lock_guard lock(shared->mutex);
            postNeeded = shared->push(e);
        }
        deliver(postNeeded);
    };

    auto connected = shared->pump.connect(endpoint_, answerTimeoutMs_);
    if (!connected) {
        if (shared->pump.stopped()) return;
        {
            std::lock_guard lock(shared->mutex);
            shared->setupFailure = Tx(msgCheckSerialServer, {connected.error().message});
        }
        pushAndDeliver({Kind::SetupFailed});
        return;
    }
    pushAndDeliver({Kind::Connected});
    shared->pump.send(hello);

    bool offered = false; // the reading, to the loop
    const auto onBatch = [&](std::span<const std::uint8_t> bytes) {
        const bool postNeeded = shared->take(bytes);
        // Set up: the loop takes the reading over if it can wait on the socket (see
        // readOnLoop); until it says, what arrives waits in the socket.
        if (shared->ready && !std::exchange(offered, true)) shared->pump.pauseReading();
        deliver(postNeeded);
    };
    const auto end = shared->pump.run(onBatch);
    if (end == tcp::SocketPump::End::Stopped) return;
    if (end == tcp::SocketPump::End::Failed) {
        std::lock_guard lock(shared->mutex);
        shared->lossReason = shared->pump.failure();
    }
    pushAndDeliver({Kind::Lost});
}

} // namespace ctl
