// Serves a simulated controller over TCP with RFC 2217, as an Ethernet serial server
// with the controller on its serial line would: `controller-cli simulate` runs it, and
// the GUI or any RFC 2217 client reaches the simulator as rfc2217://host:port.
//
// One client at a time (the serial line has one end): a second client is told "port in
// use" at once and its connection closed. The server answers the COM-PORT-OPTION
// negotiation, acknowledges every setting (a value of 0 asks for the current one),
// applies baud, parity, RTS and DTR to its end of the simulated line in stream order,
// and sends NOTIFY-MODEMSTATE the moment CTS changes (no polling). A client that
// disconnects leaves the line as a closed port does: DTR off, the controller back to
// waiting for contact, and whatever the client still had on the wire is lost, so the
// next client finds the line free. A line-drop fault closes the client's connection.
//
// Near the wire: where the loop can wait on sockets (the real-time loop on Linux) the
// loop's own thread reads the client's requests, applies them to the line and answers,
// with no thread hop. The acknowledgement of an RTS change waits for the CTS change the
// controller answers it with (kAcknowledgementHoldMs at most), so that a handshake
// cycle is three messages each way.
//
// Nothing a client does can stall the loop or grow the memory: sends to the client
// never block (what a client that stops reading cannot take is lost), and the data
// waiting for the line is bounded (kMaxReceiveBacklog).
//
// Usage (on the loop's thread):
//   RealtimeLoop loop;
//   Rfc2217Server server(loop, setup);
//   auto listening = server.listen({"127.0.0.1", 0});   // port 0: any free port
//   ... server.port() ...; loop.run();
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/common/Result.h"
#include "core/link/Scheduler.h"
#include "core/trace/LineTrace.h"
#include "ports/TcpSocket.h"
#include "sim/ControllerSimulator.h"

namespace ctl {

class Rfc2217Server {
public:
    Rfc2217Server(Scheduler& scheduler, sim::SimulatorSetup setup);
    ~Rfc2217Server();
    Rfc2217Server(const Rfc2217Server&) = delete;
    Rfc2217Server& operator=(const Rfc2217Server&) = delete;

    // Data bytes from the client that wait for the line, at most; more are lost, as a
    // controller loses what its receiver cannot hold.
    static constexpr std::size_t kMaxReceiveBacklog = 4096;
    // How long the acknowledgement of an RTS change waits for its CTS change.
    static constexpr Millis kAcknowledgementHoldMs = 2;

    Result<void> listen(const tcp::Endpoint& endpoint);
    void stop();
    // The port listened on (useful after listening on port 0).
    int port() const { return port_; }
    sim::ControllerSimulator& simulator();
    // Called on the loop for connections and disconnections ("client 127.0.0.1 connected").
    void setLogger(std::function<void(const std::string&)> logger);
    // Records the server's end of the line (side "controller"): each client's DTR as
    // the port's open and close, RTS, parity and baud as the client sets them, the
    // bytes from the client as received, the controller's CTS edges and answers as
    // sent. Loop's thread; nullptr stops it.
    void setTrace(LineTrace* trace);

private:
    struct Session;
    std::shared_ptr<Session> session_;
    std::thread network_;
    int port_ = 0;
};

} // namespace ctl
