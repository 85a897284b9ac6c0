// One copy job of a "Data copy to device" window: runs a plan of the core's transfer
// engine on the link, with the progress passed on at most about 30 times a second
// whatever the byte rate (and always for the last byte and each remaining-time tick),
// and, on demand, the read-back of what the job wrote.
//
// This header keeps the engine's own view interface out of the GUI's translation
// units, which already see the transfer window's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/families/TransferPlan.h"
#include "core/families/Family.h"

namespace ctl {

class SerialLink;
class TransferView;

class CopyRun {
public:
    enum class Outcome : std::uint8_t { Ready, Lost, Recontact, Failed };
    struct Ended {
        Outcome outcome = Outcome::Failed;
        std::string detail;
        std::int64_t sent = 0;
    };
    using Progress = std::function<void(std::int64_t total, std::int64_t sent, std::optional<std::int64_t> remainingSeconds)>;

    // Least time between two progress repaints.
    static constexpr std::int64_t kRepaintIntervalMicros = 33'000;

    explicit CopyRun(SerialLink& link);
    ~CopyRun();
    CopyRun(const CopyRun&) = delete;
    CopyRun& operator=(const CopyRun&) = delete;

    // Runs `plan` (or the restart into the loader when `reentry`) in `window`; `done`
    // runs once when the link is idle again. With `recordWrites` the job keeps what its
    // sector writes sent, for startVerify().
    void start(const CopyWindow& window, TransferPlan plan, bool reentry, std::vector<std::uint8_t> file,
               Progress progress, std::function<void(const Ended&)> done, bool recordWrites = false);
    bool running() const;

    struct Verified {
        bool completed = false;             // the read-back ran to its end
        bool cancelled = false;             // the user stopped it
        std::string detail;                 // why it did not, for a technician
        std::optional<std::string> difference; // the first difference, in the current language
        bool nothingToCompare = false;      // the job kept no range (a sort moved them)
    };
    // Reads back every range the last job (started with `recordWrites`) wrote, with the
    // read engine of the controller `deviceType`, showing its progress in `view`, and
    // compares. `done` runs once; at once when there is nothing to compare.
    void startVerify(int deviceType, const std::string& title, TransferView& view,
                     std::function<void(const Verified&)> done);
    void cancelVerify();
    // The transfer buffer the last job left (the place-list reads).
    std::span<const std::uint8_t> buffer() const;
    // Progress repaints passed on during the last job.
    int repaints() const;

private:
    struct Job;
    struct ReadBack;
    SerialLink& link_;
    std::unique_ptr<Job> job_;
    std::unique_ptr<ReadBack> readBack_;
};

} // namespace ctl
