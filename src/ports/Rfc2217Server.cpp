#include "ports/Rfc2217Server.h"

#include <array>
#include <vector>

#include "ports/Rfc2217Protocol.h"
#include "ports/SocketPump.h"

namespace ctl {
namespace r = rfc2217;

namespace {

// What a second client is told before its connection is closed.
constexpr std::string_view kPortInUse = "port in use\r\n";

// The line's settings as the current client set them: what a query (value 0) answers.
struct LineSettings {
    std::uint32_t baud = 2400;
    std::uint8_t parity = r::kParitySpace;
};

} // namespace

// The loop owns the simulator and everything the client's requests touch: it parses,
// applies and answers them, and sends what the line delivers. The network thread
// accepts clients, turns a second one away, and writes what a send could not write at
// once; it also reads where the loop cannot wait on the socket (Windows) and then
// posts what it reads. The pump keeps the writes of both in order and never lets them
// block.
struct Rfc2217Server::Session final : sim::HostEndListener, std::enable_shared_from_this<Session> {
    Session(Scheduler& s, sim::SimulatorSetup setup)
        : scheduler(s), simulator(s, std::move(setup)), holdTimer(s, [this] { flush(); }) {
        simulator.setHostListener(this);
    }
    ~Session() override { simulator.setHostListener(nullptr); }

    Scheduler& scheduler;
    sim::ControllerSimulator simulator;
    std::function<void(const std::string&)> logger;
    LineTrace* trace = nullptr; // loop only
    tcp::SocketPump pump;
    tcp::SocketHandle listenSocket = tcp::kNoSocket;

    // ---- loop side
    bool alive = true;              // false once the server stopped
    std::uint64_t connection = 0;   // the client being served (0: none)
    int watchedFd = -1;             // its socket, while the loop reads it
    r::TelnetParser parser;
    LineSettings line;
    // The line as the client set it, for the trace.
    int lineBaud = 2400;
    Parity lineParity = Parity::Space;
    bool lineRts = false;
    bool lineOpen = false;
    std::vector<std::uint8_t> out; // answers not sent yet
    bool urgent = false;           // `out` holds more than acknowledgements that may wait
    Timer holdTimer;
    std::array<std::uint8_t, 16384> readBuffer{};

    void log(const std::string& text) {
        if (logger) logger(text);
    }

    // One send for everything gathered: a client waiting for CTS gets the
    // acknowledgement of its RTS change and the CTS change it led to in one message.
    void flush() {
        holdTimer.stop();
        urgent = false;
        if (out.empty()) return;
        // What does not fit in the pump's queue is lost, as in a serial server whose
        // network buffer is full: a client that stops reading cannot stall the line.
        pump.send(out);
        out.clear();
    }

    // ---- the simulator's host end
    void onByteFromController(std::uint8_t byte, Parity parity) override {
        if (!connection) return;
        if (trace) trace->sent(byte, parity, lineBaud);
        r::appendData(out, byte);
        flush();
    }
    void onCtsChanged(bool level) override {
        if (!connection) return;
        if (trace) trace->cts(level);
        appendModemState(level);
        flush();
    }
    void onLineDropped(const std::string& reason) override {
        if (trace) trace->portError(reason);
        log("line dropped: " + reason);
        flush();
        pump.disconnect(); // the network thread ends the session
    }
    // ---- the line, as the client's requests set it
    void setBaud(int rate) {
        if (trace && rate != lineBaud) trace->baudSet(rate);
        lineBaud = rate;
        simulator.hostSetBaud(rate);
    }
    void setParity(Parity parity) {
        if (trace && parity != lineParity) trace->paritySet(parity);
        lineParity = parity;
        simulator.hostSetParity(parity);
    }
    void setRts(bool on) {
        if (trace && on != lineRts) trace->rts(on);
        lineRts = on;
        simulator.hostSetRts(on);
    }
    // DTR: the port at the line's end opened, or closed (what was on the wire is lost).
    void setDtr(bool on) {
        if (on) {
            simulator.hostOpen();
            if (trace && !lineOpen) trace->opened({lineRts, simulator.cts(), lineBaud, lineParity});
        } else {
            simulator.hostDisconnect();
            lineRts = false;
            if (trace && lineOpen) trace->closed();
        }
        lineOpen = on;
    }

    void appendModemState(bool cts) {
        r::appendSubnegotiation(out, r::kServerReply + r::kNotifyModemstate,
                                static_cast<std::uint8_t>((cts ? r::kModemCts : 0) | r::kModemDeltaCts));
    }

    // ---- a client's requests, in stream order
    void clientArrived(std::uint64_t number, const std::string& peer) {
        connection = number;
        parser = {};
        line = {};
        out.clear();
        log("client " + peer + " connected");
        setBaud(static_cast<int>(line.baud));
        setDtr(true);
        const auto fd = tcp::loopDescriptor(pump.socket());
        std::weak_ptr<Session> weak = weak_from_this();
        if (fd && *fd >= 0 && scheduler.watchReadable(*fd, [weak, number] {
                if (auto self = weak.lock(); self && self->connection == number) self->readSocket();
            })) {
            watchedFd = *fd;
        } else {
            pump.resumeReading();
        }
    }

    void clientLeft(std::uint64_t number, const std::string& peer) {
        if (connection != number) return;
        connection = 0;
        if (watchedFd >= 0) scheduler.unwatch(std::exchange(watchedFd, -1));
        holdTimer.stop();
        out.clear();
        setDtr(false); // whatever the client still had on the wire is lost
        log("client " + peer + " disconnected");
    }

    // On the loop: what the socket holds.
    void readSocket() {
        const auto got = pump.receive(readBuffer);
        if (got.ended) {
            pump.disconnect(); // the network thread closes it and reports the end
            return;
        }
        handle(std::span<const std::uint8_t>(readBuffer.data(), got.count));
    }

    void handle(std::span<const std::uint8_t> bytes) {
        if (!connection) return;
        parser.feed(bytes, [&](const r::TelnetEvent& e) {
            using Kind = r::TelnetEvent::Kind;
            if (e.kind == Kind::Data) {
                // A controller takes what its receiver holds and loses the rest.
                if (simulator.hostBytesInFlight() < kMaxReceiveBacklog) {
                    if (trace) trace->received(e.byte, lineParity, lineBaud);
                    simulator.hostWrite(e.byte);
                }
            } else if (e.kind == Kind::Negotiation) {
                const bool ours = e.option == r::kOptionComPort || e.option == r::kOptionBinary ||
                                  e.option == r::kOptionSuppressGoAhead;
                if (e.byte == r::kWill) r::appendNegotiation(out, ours ? r::kDo : r::kDont, e.option);
                if (e.byte == r::kDo) r::appendNegotiation(out, ours ? r::kWill : r::kWont, e.option);
                urgent = true;
            } else if (e.option == r::kOptionComPort) {
                command(e.payload);
            }
        });
        if (urgent || !holdTimer.active()) flush();
    }

    // Applies one COM-PORT-OPTION command to the line and answers it.
    void command(const std::vector<std::uint8_t>& payload) {
        if (payload.empty()) return;
        const std::uint8_t code = payload[0];
        const std::uint8_t value = payload.size() > 1 ? payload[1] : 0;
        const std::uint8_t answer = r::kServerReply + code;
        bool mayWait = false; // an answer that may wait for the next message
        switch (code) {
        case r::kSetBaudrate: {
            std::uint32_t rate = 0;
            for (std::size_t i = 1; i < payload.size() && i <= 4; ++i) rate = (rate << 8) | payload[i];
            if (rate != 0) {
                line.baud = rate;
                setBaud(static_cast<int>(rate));
            }
            r::appendBaudrate(out, answer, line.baud);
            break;
        }
        // The line has 8 data bits and 1 stop bit: a query, or a request for anything
        // else, is answered with what is in use.
        case r::kSetDatasize: r::appendSubnegotiation(out, answer, 8); break;
        case r::kSetStopsize: r::appendSubnegotiation(out, answer, 1); break;
        case r::kSetParity:
            // Every parity is taken and answered; only mark and space reach the line,
            // whose ninth bit the others leave as it was.
            if (value >= r::kParityNone && value <= r::kParitySpace) {
                line.parity = value;
                if (value == r::kParityMark) setParity(Parity::Mark);
                if (value == r::kParitySpace) setParity(Parity::Space);
            }
            r::appendSubnegotiation(out, answer, line.parity);
            break;
        case r::kSetControl:
            if (value == r::kControlRtsOn || value == r::kControlRtsOff) {
                const bool on = value == r::kControlRtsOn;
                // The controller answers an RTS change with a CTS change: the
                // acknowledgement waits for it (a little while at most), so that both
                // leave in one message.
                mayWait = on != simulator.cts();
                setRts(on);
                if (mayWait && !holdTimer.active()) holdTimer.start(kAcknowledgementHoldMs);
            } else if (value == r::kControlDtrOn || value == r::kControlDtrOff) {
                setDtr(value == r::kControlDtrOn);
            }
            r::appendSubnegotiation(out, answer, value == 0 ? r::kControlNoFlowControl : value);
            break;
        case r::kNotifyModemstate: // a client polling the modem state
            appendModemState(simulator.cts());
            break;
        case r::kSetModemstateMask:
            r::appendSubnegotiation(out, answer, value);
            appendModemState(simulator.cts());
            break;
        case r::kSetLinestateMask:
        case r::kPurgeData:
            r::appendSubnegotiation(out, answer, value);
            break;
        default: mayWait = true; break; // FLOWCONTROL-SUSPEND and the like: nothing to do
        }
        if (!mayWait) urgent = true;
    }

    // ---- network side
    void post(std::function<void(Session&)> task) {
        std::weak_ptr<Session> weak = weak_from_this();
        scheduler.post([weak, task = std::move(task)] {
            if (auto self = weak.lock(); self && self->alive) task(*self);
        });
    }

    // A second client while one is served: told at once, then closed.
    void turnAwayNewcomer() {
        std::string peer;
        tcp::SocketHandle newcomer = tcp::acceptConnection(listenSocket, peer);
        if (newcomer == tcp::kNoSocket) return;
        const auto* text = reinterpret_cast<const std::uint8_t*>(kPortInUse.data());
        tcp::sendAll(newcomer, std::span(text, kPortInUse.size()));
        tcp::closeSocket(newcomer);
        post([peer](Session& s) { s.log("client " + peer + " turned away: the port is in use"); });
    }

    void networkLoop() {
        std::uint64_t served = 0;
        while (pump.waitReadable(listenSocket)) {
            std::string peer;
            const tcp::SocketHandle client = tcp::acceptConnection(listenSocket, peer);
            if (client == tcp::kNoSocket) continue;
            tcp::setNoDelay(client);
            pump.attach(client);
            pump.pauseReading(); // the loop reads where it can (see clientArrived)
            const std::uint64_t number = ++served;
            post([number, peer](Session& s) { s.clientArrived(number, peer); });
            // Where the loop cannot wait on the socket, this thread reads and posts.
            pump.run(
                [&](std::span<const std::uint8_t> bytes) {
                    post([bytes = std::vector<std::uint8_t>(bytes.begin(), bytes.end()), number](Session& s) {
                        if (s.connection == number) s.handle(bytes);
                    });
                },
                listenSocket, [this] { turnAwayNewcomer(); });
            post([number, peer](Session& s) { s.clientLeft(number, peer); });
        }
    }
};

Rfc2217Server::Rfc2217Server(Scheduler& scheduler, sim::SimulatorSetup setup)
    : session_(std::make_shared<Session>(scheduler, std::move(setup))) {}

Rfc2217Server::~Rfc2217Server() { stop(); }

sim::ControllerSimulator& Rfc2217Server::simulator() { return session_->simulator; }

void Rfc2217Server::setLogger(std::function<void(const std::string&)> logger) {
    session_->logger = std::move(logger);
}

void Rfc2217Server::setTrace(LineTrace* trace) { session_->trace = trace; }

Result<void> Rfc2217Server::listen(const tcp::Endpoint& endpoint) {
    if (network_.joinable()) return makeError("The RFC 2217 server is already listening");
    auto listening = tcp::listenOn(endpoint);
    if (!listening) return listening.error();
    tcp::SocketHandle socket = *listening;
    if (!session_->pump.usable()) {
        tcp::closeSocket(socket);
        return makeError("Cannot start the RFC 2217 server: no file descriptors left");
    }
    session_->listenSocket = socket;
    port_ = tcp::localPort(socket);
    network_ = std::thread([session = session_] { session->networkLoop(); });
    return {};
}

void Rfc2217Server::stop() {
    if (!network_.joinable()) return;
    session_->pump.stop();
    network_.join();
    Session& s = *session_;
    if (s.watchedFd >= 0) s.scheduler.unwatch(std::exchange(s.watchedFd, -1));
    s.connection = 0;
    s.alive = false;
    s.holdTimer.stop();
    s.simulator.hostClose();
    tcp::closeSocket(s.listenSocket);
}

} // namespace ctl
