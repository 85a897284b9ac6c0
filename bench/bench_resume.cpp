// What a lost line costs a long read, in virtual time: all data of a 64U (1892352
// bytes, 4 h 52 min at 2400 baud) with the line dropped at 50 % and at 90 % of the job.
//
//   uninterrupted   the read as it runs without a drop
//   resumed         the read lost at the drop (the port fails), the contact made again
//                   and `read --resume` from the partial files: what the two runs spend
//                   on the line beyond the uninterrupted read, besides the contact
//   retried         the cable out for 3 s: contacted again within the run
//   started over    the lost run's line time wasted, then a whole read again
//
// The repeated line time is what the first run read and the second read again (the
// page cut short and the last complete page re-read); the target is at most two pages
// of 528 bytes, about 10 s at 2400 baud. The contact (polling, identification) and, for
// the retry, the pause and the wait that tells the line was away are given apart.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "core/copy/DeviceToFile.h"
#include "core/link/Connection.h"
#include "core/link/VirtualScheduler.h"
#include "ports/SimulatedPort.h"
#include "sim/SimulatorName.h"

using namespace ctl;

namespace {

constexpr Micros kSecond = 1'000'000;

struct Quiet : ContactView {
    void showContactState(const ContactDialogState&) override {}
    void closeContactDialog() override {}
};

// A simulated 64U with its link and connection, in virtual time.
struct Session {
    explicit Session(const std::string& options)
        : port("sim:digi64u", scheduler, *sim::parseSimulatorName("digi64u,memory=pattern" + options)),
          link(scheduler, &port), connection(link, mainView), read(link), saver(read, {}, &connection) {}

    // Contact and identification; the line time it took.
    double contact() {
        const Micros start = scheduler.now();
        connection.closeContact();
        std::optional<bool> identified;
        connection.setIdentifiedHandler([&](const Result<void>& r) { identified = r.ok(); });
        if (!connection.startContact(quiet).ok()) return -1;
        scheduler.runUntil([&] { return identified.has_value(); }, 60 * kSecond);
        connection.setIdentifiedHandler({});
        return identified.value_or(false) ? seconds(scheduler.now() - start) : -1;
    }
    // One save of all data into `path`; its outcome and line time.
    std::optional<SaveOutcome> save(const std::string& path, bool resume, int retries, double& line) {
        saver.setRetries(retries);
        const Identity& id = connection.identity();
        SaveRequest request{{id.gDeviceType, id.gManufacturerCode}, SaveGroup::AllData, std::nullopt, {}, path};
        request.existing = ExistingTarget::Replace;
        request.resume = resume;
        std::optional<SaveOutcome> outcome;
        const Micros start = scheduler.now();
        if (!saver.save(request, view, [&](const SaveOutcome& o) { outcome = o; })) return std::nullopt;
        scheduler.runUntil([&] { return outcome.has_value(); }, Micros{100} * 3600 * kSecond);
        line = seconds(scheduler.now() - start);
        return outcome;
    }
    std::uint64_t handshakeBytes() { return port.simulator().handshakeBytesReceived(); }
    static double seconds(Micros t) { return static_cast<double>(t) * 1e-6; }

    VirtualScheduler scheduler;
    SimulatedPort port;
    SerialLink link;
    SilentMainLinkView mainView;
    Quiet quiet;
    Connection connection;
    TransferEngine read;
    DeviceToFile saver;
    SilentTransferView view;
};

std::string hms(double seconds) {
    const auto s = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

std::string pathFor(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("bench_resume_") + name + ".bin")).string();
}

void removeAll(const std::string& path) {
    std::filesystem::remove(path);
    std::filesystem::remove(partialPathOf(path));
    std::filesystem::remove(readJournalPathOf(path));
}

} // namespace

int main() {
    // The uninterrupted read: its line time and its handshake bytes.
    Session plain("");
    const double contactTime = plain.contact();
    const std::uint64_t identification = plain.handshakeBytes();
    double uninterrupted = 0;
    const std::string reference = pathFor("reference");
    const auto whole = plain.save(reference, false, 0, uninterrupted);
    if (contactTime < 0 || !whole || !whole->saved()) {
        std::printf("the uninterrupted read failed\n");
        return 1;
    }
    const std::uint64_t jobBytes = plain.handshakeBytes() - identification;
    removeAll(reference);
    const double byteTime = static_cast<double>(uninterrupted) / static_cast<double>(jobBytes);
    std::printf("64U all data, 2400 baud: %llu handshake bytes, uninterrupted %s (%.0f s); contact %.1f s\n",
                static_cast<unsigned long long>(jobBytes), hms(uninterrupted).c_str(), uninterrupted, contactTime);
    std::printf("one page of 528 bytes: %.1f s of line time\n\n", 528 * byteTime);

    for (const int percent : {50, 90}) {
        const std::uint64_t dropAt = identification + jobBytes * static_cast<std::uint64_t>(percent) / 100;

        // Resumed across runs: the port fails at the drop, the read ends lost, the next
        // run makes contact and goes on from the partial files.
        Session lost(",drop-at=" + std::to_string(dropAt));
        lost.contact();
        const std::string path = pathFor("resumed");
        removeAll(path);
        double firstRun = 0, secondRun = 0;
        const auto first = lost.save(path, false, 0, firstRun);
        const double contactAgain = lost.contact();
        const auto second = lost.save(path, true, 0, secondRun);
        removeAll(path);
        if (!first || first->kind != SaveOutcome::Kind::Lost || !second || !second->saved() || contactAgain < 0) {
            std::printf("%d %%: the resumed read failed\n", percent);
            continue;
        }
        const double repeated = firstRun + secondRun - uninterrupted;
        const auto repeatedBytes = static_cast<long long>(lost.handshakeBytes() - 2 * identification - jobBytes);
        std::printf("dropped at %d %%:\n", percent);
        std::printf("  resumed       first run %s, contact %.1f s, resumed run %s: total %s (%.0f s)\n",
                    hms(firstRun).c_str(), contactAgain, hms(secondRun).c_str(),
                    hms(firstRun + contactAgain + secondRun).c_str(), firstRun + contactAgain + secondRun);
        std::printf("                repeated %.1f s of line time (%lld bytes, %.2f pages) plus the contact\n", repeated,
                    repeatedBytes, static_cast<double>(repeatedBytes) / 528);

        // Retried within the run: the cable out for 3 s, the controller reset.
        Session cut(",drop-for=3000,drop-at=" + std::to_string(dropAt));
        cut.contact();
        const std::string retriedPath = pathFor("retried");
        double retriedRun = 0;
        const auto retried = cut.save(retriedPath, false, 3, retriedRun);
        removeAll(retriedPath);
        if (retried && retried->saved()) {
            const auto bytes = static_cast<long long>(cut.handshakeBytes() - 2 * identification - jobBytes);
            std::printf("  retried       %s (%.0f s): %.1f s over the uninterrupted read, of which %lld bytes "
                        "(%.2f pages, %.1f s) read again\n",
                        hms(retriedRun).c_str(), retriedRun, retriedRun - uninterrupted, bytes,
                        static_cast<double>(bytes) / 528, static_cast<double>(bytes) * byteTime);
        }

        // Started over: the lost run's time is wasted and the whole read runs again.
        const double overAgain = firstRun + contactAgain + uninterrupted;
        std::printf("  started over  total %s (%.0f s): %s lost\n\n", hms(overAgain).c_str(), overAgain,
                    hms(firstRun).c_str());
    }
    return 0;
}
