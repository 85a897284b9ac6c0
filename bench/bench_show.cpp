// Show file timings: open a show and load every area; store every area and save it.
// Prints the best and the median of several rounds, in milliseconds.
#include "core/events/ShowFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

using namespace ctl;

namespace {

// Times each call of `work` separately and sorts the results for the report. A call that returns
// false ends the process with exit code 1, so a failed round never enters the figures. `rounds`
// must be at least 1, because front() needs an element.
template <typename Work>
void measure(const char* label, int rounds, Work work) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!work()) {
            std::fprintf(stderr, "%s failed\n", label);
            std::exit(1);
        }
        // The elapsed time is computed before push_back runs, so growing the vector is not timed.
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // With 25 rounds the median is ms[12], the 13th sorted value; an even count would take the
    // upper of the two middle ones.
    std::printf("%-36s best %7.2f ms   median %7.2f ms   (%d rounds)\n", label, ms.front(), ms[ms.size() / 2],
                rounds);
}

} // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() / "ctl-bench-show";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "show.bin").string();

    // A show with every area filled, names with accented letters included.
    ShowImage image;
    ShowModel model;
    newShow(image, model);
    // The fixed seed gives the same frames and name numbers on each run.
    std::mt19937 random(1);
    for (auto& frame : model.sceneFrames) {
        for (auto& b : frame) b = static_cast<std::uint8_t>(random());
    }
    for (auto& name : model.sceneNames) name = "Jelenet ÁÉŐŰ " + std::to_string(random() % 100);
    for (auto& record : model.timePrograms) record.fill(7);
    for (auto& record : model.dayPrograms) record.fill(3);
    // saveShow writes the image, not the model, so the areas must be stored first.
    storeEveryArea(model, image);
    if (!saveShow(path, image)) return 1;

    constexpr int kRounds = 25;
    ShowImage opened;
    ShowModel openedModel;
    // Must stay first: it fills `opened` and `openedModel`, which the later measurements work on.
    measure("open show and load every area", kRounds,
            [&] { return openShow(path, opened, openedModel).ok(); });
    measure("store every area and save show", kRounds, [&] {
        storeEveryArea(openedModel, opened);
        return saveShow(path, opened).ok();
    });
    measure("load every area (in memory)", kRounds, [&] {
        loadEveryArea(opened, openedModel);
        return true;
    });
    measure("store every area (in memory)", kRounds, [&] {
        storeEveryArea(openedModel, opened);
        return true;
    });

    std::filesystem::remove_all(dir);
    return 0;
}
