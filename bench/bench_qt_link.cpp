// The GUI's loop on the simulated line: the same repeated identity read as bench_link,
// run by QtScheduler on Qt's event loop, at 2400, 9600, 57 600 and 115 200 baud; each
// row gives the wall time over the modelled line time and the CPU share of the process.
//
// Arguments: [seconds of line time per rate].
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>

#include "LinkBenchRead.h"
#include "gui/link/QtScheduler.h"

using namespace ctl;
using namespace ctl::bench;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::stod(argv[1]) : 5.0;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    // Turns Qt's loop until `done`, or gives up after a minute beyond the line time.
    const DoneRunner run = [&](const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60) +
                            std::chrono::duration<double>(seconds * 2);
        QTimer watchdog; // wakes the loop now and then, so the give-up time is seen
        watchdog.start(100);
        while (!done() && std::chrono::steady_clock::now() < giveUp) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return done();
    };

    std::printf("Qt event loop (QtScheduler) on the simulated line (kv8), %.0f s of line time per rate:\n",
                seconds);
    for (int baud : kBenchRates) {
        QtScheduler scheduler;
        const RateFigures figures = measureAt(scheduler, run, "kv8", baud, seconds);
        printRate(figures);
        std::printf("\n");
    }
    return 0;
}
