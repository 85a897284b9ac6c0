// Full-size data copies into the simulated controllers in virtual time: the all-data
// file of a 32U (518 760 bytes) and of a 64U (1 892 352 bytes). For each it prints the
// CPU time of the run, the simulated line time (the virtual time the handshake cycles
// take at the baud the copy really runs at: the contact baud, as the extended-layout
// controllers do not switch) and the pure wire time of the bytes alone (11 bit times
// each, both directions).
#include <cstdio>
#include <ctime>
#include <optional>
#include <random>

#include "core/link/Connection.h"
#include "core/link/VirtualScheduler.h"
#include "core/formats/DataFileHeader.h"
#include "core/copy/CopyPlan.h"
#include "core/copy/TransferEngine.h"
#include "ports/SimulatedPort.h"
#include "sim/SimulatorName.h"

using namespace ctl;

namespace {

struct NoViews : SilentMainLinkView, ContactView {
    void showContactState(const ContactDialogState&) override {}
    void closeContactDialog() override {}
};

void copyFullSize(const char* model, std::uint8_t deviceType, std::size_t payloadSize) {
    VirtualScheduler scheduler;
    SimulatedPort port(std::string("sim:") + model, scheduler, *sim::parseSimulatorName(model));
    SerialLink link(scheduler, &port);
    NoViews views;
    Connection connection(link, views);
    std::optional<bool> identified;
    connection.setIdentifiedHandler([&](const Result<void>& r) { identified = r.ok(); });
    if (!connection.startContact(views) ||
        !scheduler.runUntil([&] { return identified.has_value(); }, 60'000'000) || !*identified) {
        std::printf("%s: no contact\n", model);
        return;
    }
    const auto header = encodeDataFileHeader(10, deviceType, {}, FileDate{2026, 12, 21});
    std::vector<std::uint8_t> file(header.bytes.begin(), header.bytes.end());
    std::mt19937 random(1);
    for (std::size_t i = 0; i < payloadSize; ++i) file.push_back(static_cast<std::uint8_t>(random()));
    auto accepted = acceptFile(deviceType, "all.bin", file);
    auto planned = accepted ? planCopy(*accepted, file, connection.identity(), {}, link.gBaudRate)
                            : Result<CopyPlan>(accepted.error());
    if (!planned) {
        std::printf("%s: %s\n", model, planned.error().message.c_str());
        return;
    }
    port.simulator().clearTrace();
    TransferEngine engine(link, *accepted->route.window);
    std::optional<TransferResult> result;
    const int baud = link.LinkBaud();
    const Micros virtualStart = scheduler.now();
    const std::clock_t cpuStart = std::clock();
    engine.run(std::move(planned->plan), file, {}, nullptr, [&](const TransferResult& r) { result = r; });
    scheduler.runUntil([&] { return result.has_value(); }, Micros{1} << 50);
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double line = static_cast<double>(scheduler.now() - virtualStart) / 1e6;
    const double wire = static_cast<double>(engine.sent()) * 11.0 / baud;
    std::printf("%-8s %9zu bytes  outcome %s  %d baud\n", model, payloadSize,
                result && result->outcome == TransferOutcome::Ready ? "ready" : "FAILED", baud);
    std::printf("         CPU %.2f s   simulated line time %.0f s (%.1f h)   pure wire time %.0f s   line/wire %.2f\n",
                cpu, line, line / 3600.0, wire, line / wire);
}

} // namespace

int main() {
    copyFullSize("digi32u", 5, 518760);
    copyFullSize("digi64u", 18, 1892352);
    return 0;
}
