// A simulated controller on a link whose port is traced, in virtual time: contact,
// identification and disconnect through Connection, as the command-line tool runs
// them. Without a trace the same rig runs on the bare port, for comparisons.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/Language.h"
#include "core/link/Connection.h"
#include "core/link/FakeLine.h"
#include "core/trace/LineTrace.h"
#include "core/trace/TracingPort.h"
#include "ports/SimulatedPort.h"
#include "sim/SimulatorName.h"

namespace ctl::test {

inline constexpr Micros kSecond = 1'000'000;

struct TracedSession {
    explicit TracedSession(const std::string& model, bool traced = true) {
        setCurrentLanguage(Language::English);
        auto setup = sim::parseSimulatorName(model);
        // The model has to be a name that parseSimulatorName() accepts, because the setup is
        // dereferenced just below.
        EXPECT_TRUE(setup.ok()) << model;
        auto simulated = std::make_unique<SimulatedPort>("sim:" + model, scheduler, *setup);
        // Taken before the port is moved away. The move hands over ownership only, so the pointer
        // stays good for as long as `port` lives.
        simulator = &simulated->simulator();
        if (traced) {
            TraceHeader header;
            header.program = "test";
            header.port = "sim:" + model;
            trace = LineTrace::lastEventsInMemory(scheduler, header, 10'000'000);
            port = std::make_unique<TracingPort>(std::move(simulated), *trace);
        } else {
            port = std::move(simulated);
        }
        link = std::make_unique<SerialLink>(scheduler, port.get());
        link->trace().attach(trace.get());
        connection = std::make_unique<Connection>(*link, mainView);
        // The handler keeps `this`, so the session must stay at the address where it was built.
        connection->setIdentifiedHandler([this](const Result<void>& r) { identified = r.ok(); });
    }

    // Runs virtual time until the handler has reported or 30 virtual seconds have passed; true
    // needs both a report and a good result.
    bool identify() {
        if (!connection->startContact(contactView).ok()) return false;
        return scheduler.runUntil([this] { return identified.has_value(); }, 30 * kSecond) && *identified;
    }

    bool disconnect() {
        bool closed = false;
        connection->disconnect([&] { closed = true; });
        return scheduler.runUntil([&] { return closed; }, 10 * kSecond);
    }

    // For a traced session only, as is text(): without tracing `trace` is null.
    std::vector<TraceEvent> events() const { return trace->keptEvents(); }
    std::string text(TraceText id) const { return trace->texts().text(id); }

    // Members are destroyed from the bottom up: the connection goes before the link it uses, the
    // link before its port, the port before the trace it records into, and the scheduler last.
    VirtualScheduler scheduler;
    std::unique_ptr<LineTrace> trace;
    std::unique_ptr<Port> port;
    sim::ControllerSimulator* simulator = nullptr;
    std::unique_ptr<SerialLink> link;
    RecordingMainView mainView;
    RecordingContactView contactView;
    std::unique_ptr<Connection> connection;
    // Empty until the identification reports, then whether it succeeded; nothing clears it between
    // calls of identify().
    std::optional<bool> identified;
};

} // namespace ctl::test
