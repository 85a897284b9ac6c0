// The simulated line: a Port whose other end is the built-in controller simulator.
// Named "sim:<name>" (sim/SimulatorName.h), e.g. sim:5, sim:digi32u, sim:kv8,baud=9600.
//
// Every event comes from a task on the scheduler, never from inside a call to the port.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/link/Port.h"
#include "core/link/Scheduler.h"
#include "sim/ControllerSimulator.h"

namespace ctl {

class SimulatedPort final : public Port, private sim::HostEndListener {
public:
    SimulatedPort(std::string name, Scheduler& scheduler, sim::SimulatorSetup setup);
    ~SimulatedPort() override;

    // The controller at the other end, for tests and tools.
    sim::ControllerSimulator& simulator() { return simulator_; }

    std::string name() const override { return name_; }
    Result<void> open() override;
    void close() override;
    bool isOpen() const override { return open_; }
    Result<void> setBaud(int rate) override;
    int baud() const override { return baud_; }
    Result<void> setParity(Parity parity) override;
    Parity parity() const override { return parity_; }
    void setRts(bool on) override;
    bool rts() const override { return rts_; }
    bool cts() const override { return open_ && simulator_.cts(); }
    void writeByte(std::uint8_t byte) override;
    std::size_t bytesWaiting() const override { return received_.size() - readPosition_; }
    std::optional<std::uint8_t> readByte() override;
    void setListener(PortListener* listener) override { listener_ = listener; }

private:
    void onByteFromController(std::uint8_t byte, Parity parity) override;
    void onCtsChanged(bool cts) override;
    void onLineDropped(const std::string& reason) override;

    std::string name_;
    sim::ControllerSimulator simulator_;
    PortListener* listener_ = nullptr;
    bool open_ = false;
    int baud_ = 2400;
    Parity parity_ = Parity::Space;
    bool rts_ = false;
    // Received bytes from readPosition_ on. A vector emptied when read to the end
    // keeps its storage; a deque would allocate a block every 512 bytes of a transfer.
    std::vector<std::uint8_t> received_;
    std::size_t readPosition_ = 0;
};

} // namespace ctl
