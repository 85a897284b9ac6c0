// The copy wizard's path on Qt's loop in the simulator's test mode (wire=fast): the
// all-data copy of a 32U (518 760 bytes) and its verify read of the same bytes, shown
// in the real transfer window, and the same copy with a view that shows nothing. Each
// row gives the wall time of the copy and of the read-back and the window's repaints:
// the window must cost next to nothing (at most about 30 repaints a second), whatever
// the byte rate.
//
// Arguments: none. Runs on the offscreen platform unless QT_QPA_PLATFORM is set.
#include <QApplication>
#include <QEventLoop>

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>

#include "core/copy/FileToDevice.h"
#include "core/formats/DataFileHeader.h"
#include "core/link/Connection.h"
#include "gui/link/QtScheduler.h"
#include "gui/transfer/TransferWindow.h"
#include "ports/SimulatedPort.h"
#include "sim/SimulatorName.h"

using namespace ctl;

namespace {

struct NoViews : SilentMainLinkView, ContactView {
    void showContactState(const ContactDialogState&) override {}
    void closeContactDialog() override {}
};

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool turnUntil(const std::function<bool()>& done) {
    const double giveUp = wallSeconds() + 600;
    while (!done() && wallSeconds() < giveUp) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

// A view that shows nothing but notes when the read-back begins.
struct Phases : SilentTransferView {
    std::optional<double> verifyStart;
    void showTransferTexts(const std::string& title, const std::string&, const std::string&) override {
        if (title.ends_with(" - Verify")) verifyStart = wallSeconds();
    }
};

// Forwards to the window and notes when the read-back begins.
struct WindowPhases : TransferView {
    explicit WindowPhases(TransferWindow& w) : window(w) {}
    TransferWindow& window;
    std::optional<double> verifyStart;
    int copyRepaints = 0;
    void showTransferTexts(const std::string& title, const std::string& l1, const std::string& l2) override {
        if (title.ends_with(" - Verify")) {
            verifyStart = wallSeconds();
            copyRepaints = window.repaints();
        }
        window.showTransferTexts(title, l1, l2);
    }
    void showTransferProgress(const TransferProgressState& p) override { window.showTransferProgress(p); }
    void setCancelVisible(bool v) override { window.setCancelVisible(v); }
    void explainNoCancel(const std::string& r) override { window.explainNoCancel(r); }
    void setBusy(bool b) override { window.setBusy(b); }
    void closeTransferWindow() override { window.closeTransferWindow(); }
};

void copyAndVerify(bool inWindow) {
    QtScheduler scheduler;
    SimulatedPort port("sim:digi32u,wire=fast", scheduler, *sim::parseSimulatorName("digi32u,wire=fast"));
    SerialLink link(scheduler, &port);
    NoViews views;
    Connection connection(link, views);
    std::optional<bool> identified;
    connection.setIdentifiedHandler([&](const Result<void>& r) { identified = r.ok(); });
    if (!connection.startContact(views) || !turnUntil([&] { return identified.has_value(); }) || !*identified) {
        std::printf("no contact\n");
        return;
    }
    const auto header = encodeDataFileHeader(10, 5, {}, FileDate{2026, 12, 21});
    std::vector<std::uint8_t> file(header.bytes.begin(), header.bytes.end());
    std::mt19937 random(1);
    for (std::size_t i = 0; i < 518760; ++i) file.push_back(static_cast<std::uint8_t>(random()));
    FileToDevice copy(connection);
    if (auto chosen = copy.choose("all.bin", file); !chosen) {
        std::printf("%s\n", chosen.error().message.c_str());
        return;
    }
    TransferWindow window(scheduler);
    WindowPhases shown(window);
    Phases silent;
    std::optional<CopyOutcome> outcome;
    const double start = wallSeconds();
    copy.copy({{}, true}, inWindow ? static_cast<TransferView&>(shown) : silent,
              [&](const CopyOutcome& o) { outcome = o; });
    turnUntil([&] { return outcome.has_value(); });
    const double end = wallSeconds();
    const double verifyStart = (inWindow ? shown.verifyStart : silent.verifyStart).value_or(end);
    std::printf("%-22s copy %6.2f s (%d repaints)   read-back %6.2f s (%d repaints)   %s, %s\n",
                inWindow ? "transfer window" : "a view showing nothing", verifyStart - start, shown.copyRepaints,
                end - verifyStart, window.repaints() - shown.copyRepaints, outcome && outcome->ready() ? "ready" : "FAILED",
                outcome && outcome->verified.value_or(false) ? "verified" : "not verified");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("32U all data (518 760 bytes) with its verify read, wire=fast, on Qt's loop:\n");
    copyAndVerify(true);
    copyAndVerify(false);
    return 0;
}
