// A port listener that attaches itself to a port and records what the port reports:
// the bytes it received, each CTS level it announced, and the failure, if any.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/link/Port.h"

namespace ctl::test {

struct RecordingPortListener : PortListener {
    explicit RecordingPortListener(Port& p) : port(p) { port.setListener(this); }
    void onDataAvailable() override {
        while (auto b = port.readByte()) bytes.push_back(*b);
    }
    void onCtsChanged() override { ctsLevels.push_back(port.cts()); }
    void onPortFailed(const Error& error) override { failure = error.message; }

    Port& port;
    std::vector<std::uint8_t> bytes;
    std::vector<bool> ctsLevels;
    std::string failure;
};

} // namespace ctl::test
