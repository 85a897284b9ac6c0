#include "ports/Rfc2217Server.h"

#include <mutex>
#include <vector>

#include "ports/Rfc2217Protocol.h"
#include "ports/SocketPump.h"

namespace ctl {
namespace r = rfc2217;

namespace {

// One setting or byte from the client, applied to the line on the loop in stream order.
struct LineAction {
    enum class Kind : std::uint8_t { Data, Baud, Parity, Rts, Dtr, ReportModemState };
    Kind kind;
    std::uint32_t value;
};

} // namespace

// Shared by the loop (the simulator side) and the network thread (accepting, reading).
// Only the loop touches the simulator; the pump keeps the writes of both in order and
// never lets them block.
struct Rfc2217Server::Session final : sim::HostEndListener {
    Session(Scheduler& s, sim::SimulatorSetup setup) : scheduler(s), simulator(s, std::move(setup)) {
        simulator.setHostListener(this);
    }
    ~Session() override { simulator.setHostListener(nullptr); }

    Scheduler& scheduler;
    sim::ControllerSimulator simulator;
    std::function<void(const std::string&)> logger;
    LineTrace* trace = nullptr; // loop only
    int lineBaud = 2400;        // the line as the client set it, for the trace; loop only
    Parity lineParity = Parity::Space;
    bool lineRts = false;
    bool lineOpen = false;
    bool alive = true; // false once the server stopped; loop only
    std::vector<std::uint8_t> toClient; // loop only: the message being sent

    tcp::SocketPump pump;
    tcp::SocketHandle listenSocket = tcp::kNoSocket;
    // Data bytes handed to the loop and not yet put on the line.
    std::atomic<std::size_t> backlog{0};

    // What does not fit in the pump's queue is lost, as in a serial server whose
    // network buffer is full: a client that stops reading cannot stall the line.
    void send(std::span<const std::uint8_t> bytes) { pump.send(bytes); }
    void log(const std::string& text) {
        if (logger) logger(text);
    }

    // ---- loop side: the simulator's host end
    void onByteFromController(std::uint8_t byte, Parity parity) override {
        if (trace) trace->sent(byte, parity, lineBaud);
        toClient.clear();
        r::appendData(toClient, byte);
        send(toClient);
    }
    void onCtsChanged(bool level) override {
        if (trace) trace->cts(level);
        sendModemState(level);
    }
    void sendModemState(bool level) {
        toClient.clear();
        r::appendSubnegotiation(toClient, r::kServerReply + r::kNotifyModemstate,
                                static_cast<std::uint8_t>((level ? r::kModemCts : 0) | r::kModemDeltaCts));
        send(toClient);
    }
    void onLineDropped(const std::string& reason) override {
        if (trace) trace->portError(reason);
        log("line dropped: " + reason);
        pump.disconnect(); // the network thread ends the session
    }

    void apply(const std::vector<LineAction>& actions) {
        for (const LineAction& a : actions) {
            switch (a.kind) {
            case LineAction::Kind::Data:
                --backlog;
                // A controller takes what its receiver holds and loses the rest.
                if (simulator.hostBytesInFlight() < kMaxReceiveBacklog) {
                    if (trace) trace->received(static_cast<std::uint8_t>(a.value), lineParity, lineBaud);
                    simulator.hostWrite(static_cast<std::uint8_t>(a.value));
                }
                break;
            case LineAction::Kind::Baud:
                if (trace && static_cast<int>(a.value) != lineBaud) trace->baudSet(static_cast<int>(a.value));
                lineBaud = static_cast<int>(a.value);
                simulator.hostSetBaud(lineBaud);
                break;
            case LineAction::Kind::Parity:
                setParity(a.value == r::kParityMark ? Parity::Mark : Parity::Space);
                break;
            case LineAction::Kind::Rts:
                if (trace && lineRts != (a.value != 0)) trace->rts(a.value != 0);
                lineRts = a.value != 0;
                simulator.hostSetRts(lineRts);
                break;
            case LineAction::Kind::Dtr:
                if (a.value) {
                    simulator.hostOpen();
                    if (trace && !lineOpen) trace->opened({lineRts, simulator.cts(), lineBaud, lineParity});
                } else {
                    simulator.hostDisconnect();
                    lineRts = false;
                    if (trace && lineOpen) trace->closed();
                }
                lineOpen = a.value != 0;
                break;
            case LineAction::Kind::ReportModemState: sendModemState(simulator.cts()); break;
            }
        }
    }

    void setParity(Parity parity) {
        if (trace && parity != lineParity) trace->paritySet(parity);
        lineParity = parity;
        simulator.hostSetParity(parity);
    }

    // ---- network side
    // The line's settings as this client set them: what a query (value 0) answers.
    struct LineSettings {
        std::uint32_t baud = 2400;
        std::uint8_t parity = r::kParitySpace;
    };

    // Answers a subnegotiation at once (acknowledgements need no simulator state) and
    // turns it into line actions for the loop.
    static void handleCommand(const std::vector<std::uint8_t>& payload, std::vector<std::uint8_t>& reply,
                              std::vector<LineAction>& actions, LineSettings& line) {
        if (payload.empty()) return;
        const std::uint8_t command = payload[0];
        const std::uint8_t value = payload.size() > 1 ? payload[1] : 0;
        const std::uint8_t answer = r::kServerReply + command;
        switch (command) {
        case r::kSetBaudrate: {
            std::uint32_t rate = 0;
            for (std::size_t i = 1; i < payload.size() && i <= 4; ++i) rate = (rate << 8) | payload[i];
            if (rate != 0) {
                line.baud = rate;
                actions.push_back({LineAction::Kind::Baud, rate});
            }
            r::appendBaudrate(reply, answer, line.baud);
            break;
        }
        // The line has 8 data bits and 1 stop bit: a query, or a request for anything
        // else, is answered with what is in use.
        case r::kSetDatasize: r::appendSubnegotiation(reply, answer, 8); break;
        case r::kSetStopsize: r::appendSubnegotiation(reply, answer, 1); break;
        case r::kSetParity:
            // Every parity is taken and answered; only mark and space reach the line,
            // whose ninth bit the others leave as it was.
            if (value >= r::kParityNone && value <= r::kParitySpace) {
                line.parity = value;
                if (value == r::kParityMark || value == r::kParitySpace) {
                    actions.push_back({LineAction::Kind::Parity, value});
                }
            }
            r::appendSubnegotiation(reply, answer, line.parity);
            break;
        case r::kSetControl:
            if (value == r::kControlRtsOn || value == r::kControlRtsOff) {
                actions.push_back({LineAction::Kind::Rts, value == r::kControlRtsOn ? 1u : 0u});
            } else if (value == r::kControlDtrOn || value == r::kControlDtrOff) {
                actions.push_back({LineAction::Kind::Dtr, value == r::kControlDtrOn ? 1u : 0u});
            }
            r::appendSubnegotiation(reply, answer, value == 0 ? r::kControlNoFlowControl : value);
            break;
        case r::kNotifyModemstate: // a client polling the modem state
            actions.push_back({LineAction::Kind::ReportModemState, 0});
            break;
        case r::kSetModemstateMask:
            r::appendSubnegotiation(reply, answer, value);
            actions.push_back({LineAction::Kind::ReportModemState, 0});
            break;
        case r::kSetLinestateMask:
        case r::kPurgeData:
            r::appendSubnegotiation(reply, answer, value);
            break;
        default: break; // FLOWCONTROL-SUSPEND and the like: nothing to do
        }
    }

    void postActions(std::shared_ptr<Session> self, std::vector<LineAction> actions) {
        if (actions.empty()) return;
        scheduler.post([self, actions = std::move(actions)] {
            if (self->alive) self->apply(actions);
        });
    }

    void serveClient(const std::shared_ptr<Session>& self) {
        postActions(self, {{LineAction::Kind::Baud, 2400}, {LineAction::Kind::Dtr, 1}});
        r::TelnetParser parser;
        LineSettings line;
        std::vector<std::uint8_t> reply;
        std::vector<LineAction> actions;
        pump.run([&](std::span<const std::uint8_t> bytes) {
            reply.clear();
            actions.clear();
            std::size_t data = 0;
            parser.feed(bytes, [&](const r::TelnetEvent& e) {
                using Kind = r::TelnetEvent::Kind;
                if (e.kind == Kind::Data) {
                    // Bytes beyond the backlog are lost, as a controller's receiver loses them.
                    if (backlog + data >= kMaxReceiveBacklog) return;
                    ++data;
                    actions.push_back({LineAction::Kind::Data, e.byte});
                } else if (e.kind == Kind::Negotiation) {
                    const bool ours = e.option == r::kOptionComPort || e.option == r::kOptionBinary ||
                                      e.option == r::kOptionSuppressGoAhead;
                    if (e.byte == r::kWill) r::appendNegotiation(reply, ours ? r::kDo : r::kDont, e.option);
                    if (e.byte == r::kDo) r::appendNegotiation(reply, ours ? r::kWill : r::kWont, e.option);
                } else if (e.option == r::kOptionComPort) {
                    // Line actions before this command go first, then the command's own.
                    handleCommand(e.payload, reply, actions, line);
                }
            });
            // Actions are posted before their acknowledgement goes out, so anything the
            // client sends after the acknowledgement reaches the line after them.
            backlog += data;
            postActions(self, std::move(actions));
            actions = {};
            if (!reply.empty()) send(reply);
        });
        postActions(self, {{LineAction::Kind::Dtr, 0}});
    }

    void networkLoop(std::shared_ptr<Session> self) {
        while (pump.waitReadable(listenSocket)) {
            std::string peer;
            const tcp::SocketHandle client = tcp::acceptConnection(listenSocket, peer);
            if (client == tcp::kNoSocket) continue;
            tcp::setNoDelay(client);
            scheduler.post([self, peer] { if (self->alive) self->log("client " + peer + " connected"); });
            pump.attach(client);
            serveClient(self);
            scheduler.post([self, peer] { if (self->alive) self->log("client " + peer + " disconnected"); });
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
    network_ = std::thread(&Session::networkLoop, session_.get(), session_);
    return {};
}

void Rfc2217Server::stop() {
    if (!network_.joinable()) return;
    session_->pump.stop();
    network_.join();
    session_->alive = false;
    session_->simulator.hostClose();
    tcp::closeSocket(session_->listenSocket);
}

} // namespace ctl
