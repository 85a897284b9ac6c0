// Full-size reads from the device to a file, in virtual time: all data of a 32U
// (518760 bytes) and of a 64U (1892352 bytes), through the read engine, the link, the
// simulated port and the controller simulator, saved through the one file writer.
//
// For each: the CPU time the program and the simulator spend; the simulated line time
// (virtual time from the first byte to the saved file) at the baud the read really runs
// at: the contact baud, since these extended-layout controllers do no baud switch; and
// the pure wire time, every byte sent and answered at 11 bit times, without handshake
// turnarounds.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "core/link/Connection.h"
#include "core/link/VirtualScheduler.h"
#include "core/copy/DeviceToFile.h"
#include "ports/SimulatedPort.h"
#include "sim/SimulatorName.h"

using namespace ctl;

namespace {

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::string hms(double seconds) {
    const auto s = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

void benchAllData(const std::string& model) {
    VirtualScheduler scheduler;
    SimulatedPort port("sim:" + model, scheduler, *sim::parseSimulatorName(model + ",memory=pattern"));
    SerialLink link(scheduler, &port);
    SilentMainLinkView mainView;
    struct : ContactView {
        void showContactState(const ContactDialogState&) override {}
        void closeContactDialog() override {}
    } contactView;
    Connection connection(link, mainView);
    std::optional<bool> identified;
    connection.setIdentifiedHandler([&](const Result<void>& r) { identified = r.ok(); });
    if (!connection.startContact(contactView).ok() ||
        !scheduler.runUntil([&] { return identified.has_value(); }, 60'000'000) || !*identified) {
        std::printf("%s: no contact\n", model.c_str());
        return;
    }
    const Identity& id = connection.identity();
    TransferEngine read(link);
    DeviceToFile saver(read);
    SilentTransferView view;
    const auto path = std::filesystem::temp_directory_path() / ("bench_read_" + model + ".bin");
    std::optional<SaveOutcome> outcome;
    const Micros virtualStart = scheduler.now();
    const double cpuStart = cpuSeconds();
    auto started = saver.save({{id.gDeviceType, id.gManufacturerCode}, SaveGroup::AllData, std::nullopt, {}, path.string()},
                              view, [&](const SaveOutcome& o) { outcome = o; });
    if (started) scheduler.runUntil([&] { return outcome.has_value(); }, Micros{100} * 3600 * 1'000'000);
    const double cpu = cpuSeconds() - cpuStart;
    const double line = static_cast<double>(scheduler.now() - virtualStart) * 1e-6;
    std::filesystem::remove(path);
    if (!outcome || !outcome->saved()) {
        std::printf("%s: read failed: %s\n", model.c_str(), outcome ? outcome->detail.c_str() : "did not start");
        return;
    }
    const int baud = link.LinkBaud();
    const std::uint64_t sent = read.progress().sent;
    const std::uint64_t answers = read.fileBytes().size();
    const double wire = static_cast<double>(sent + answers) * static_cast<double>(sim::ControllerSimulator::byteTime(baud)) * 1e-6;
    std::printf("%-8s all data: %zu bytes in the file, %llu bytes sent, %d baud\n", model.c_str(), outcome->bytes,
                static_cast<unsigned long long>(sent), baud);
    std::printf("         CPU %.2f s (%.2f M handshakes per CPU second); line %s (%.0f s); pure wire %s (%.0f s)\n",
                cpu, static_cast<double>(sent) / cpu * 1e-6, hms(line).c_str(), line, hms(wire).c_str(), wire);
}

} // namespace

int main() {
    benchAllData("digi32u");
    benchAllData("digi64u");
    // A controller whose contact baud is 9600 reads four times as fast.
    benchAllData("digi32u,baud=9600");
    return 0;
}
