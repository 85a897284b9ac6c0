// Copy from file to device, the logic behind the file-to-device wizard and
// `controller-cli write`, the mirror of DeviceToFile: the acceptance test of a file for
// the connected controller, the place list it needs, the plan, the copy with its
// progress, the verify after write, the outcome, and what the outcome means for the
// contact.
//
//   FileToDevice copy(connection);
//   auto accepted = copy.choose("unit.bin", bytes);                 // the file page
//   copy.fetchPlaces(view, [](const Result<PlaceChoices>& p) { }); // the place page
//   copy.copy({{place, element}, verify}, view, [](const CopyOutcome& o) { });
//
// A lost line does not lose a data copy. With retries left, the copy contacts the
// controller again, checks that it is the same one, reads back the last page it wrote
// before the restart point and goes on from its family's restart point (a sector write
// inside itself at the page of its last handshaked byte, every other step whole; the
// unit library's profile download whole, without the free-place check). A copy that
// still ends lost, or is cancelled, keeps its journal in the state folder
// (core/copy/Journals.h), and a copy with `resume` set goes on from it. Firmware never
// resumes: a lost upgrade reports its phase and byte, and what one more contact found.
//
// The contact after a copy: a ready copy, and one whose read-back differs (the
// controller still answers), keep it. A controller that no longer answers (lost
// contact, a failed line) has its port closed at once, and one that restarted into its
// loader closed it itself; a copy that could not go on ends with the disconnect
// command. Either way the main window shows no contact then. A file the plan refuses
// sends nothing and keeps the contact.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/Result.h"
#include "core/copy/FileAcceptance.h"
#include "core/copy/ItemList.h"
#include "core/copy/Journals.h"
#include "core/copy/TransferEngine.h"
#include "core/copy/WriteVerify.h"
#include "core/families/UnitLibrary.h"
#include "core/link/Connection.h"

namespace ctl {

// What the place page offers for the chosen file.
struct PlaceChoices {
    PlaceList list = PlaceList::None;
    std::vector<UnitSlotEntry> units; // Units: every slot, free ones included
    std::vector<ItemListEntry> items; // Items: items 1..32, free ones included
    std::vector<std::string> lines;   // what the page lists, one place a line
    std::vector<int> numbers;         // the slot, item or place number of each line
    std::optional<int> freeSlot;      // Units: where "Copy to free Place" goes; none when full
    std::optional<FreePlaceAnswer> freePlace; // FreePlaceCheck: the controller's answer
};

struct CopyRequest {
    CopyTarget target;  // the place and item (the unit library's name slot is its own)
    bool verify = false; // read back what a data copy wrote and compare
    // Go on from the journal of an interrupted copy of the chosen file into the connected
    // controller (interruptedCopy()); its place, element and verify are the copy's.
    bool resume = false;
};

struct CopyOutcome {
    enum class Kind : std::uint8_t {
        Ready,     // every byte copied (and, when asked, read back the same)
        Mismatch,  // the read-back differs; the controller still answers
        Recontact, // the controller restarted into its loader: contact it again
        Lost,      // the controller no longer answers, or the line failed
        Failed,    // the copy could not go on, or the plan refused the file
        Cancelled, // the user stopped it
    };
    Kind kind = Kind::Failed;
    std::string detail;           // why it did not end well, for a technician
    std::int64_t sent = 0;        // bytes the copy sent
    bool refused = false;         // Failed: the plan refused the file; nothing was sent
    bool duringVerify = false;    // Lost, Cancelled: in the read-back, after a complete copy
    std::optional<bool> verified; // the read-back ran to its end: the same or not
    std::optional<VerifyDifference> difference; // Mismatch: the first one
    std::optional<std::string> nothingVerified; // a verify was asked for but compared nothing: why
    int retries = 0;               // contacts made again after a lost line
    std::uint64_t resumedFrom = 0; // bytes an interrupted copy had delivered before this run
    std::uint64_t keptBytes = 0;   // Lost, Cancelled: bytes delivered that the journal keeps
    bool journalKept = false;      // Lost, Cancelled: a resume can go on from the journal
    std::uint64_t totalBytes = 0;  // the copy's data bytes
    std::string notice;            // what the copy said on the way ("the copy starts over")
    bool ready() const { return kind == Kind::Ready; }
};

class FileToDevice {
public:
    explicit FileToDevice(Connection& connection);
    ~FileToDevice();

    // Contacts made again per lost line (0: none).
    void setRetries(int retries) { retries_ = retries; }

    // The copy's time-outs (the command line's --timeout is the least any step waits);
    // the verify reads under the same silence limit.
    void setTimeouts(TransferTimeouts timeouts) { timeouts_ = timeouts; }

    // The file page: the acceptance test of `file` (named `fileName`) for the connected
    // controller. An accepted file is the one the next steps copy.
    Result<AcceptedFile> choose(std::string_view fileName, std::vector<std::uint8_t> file);
    const std::optional<AcceptedFile>& chosen() const { return chosen_; }
    // Nothing chosen any more (the wizard opens again).
    void clear() {
        chosen_.reset();
        file_.clear();
    }
    const std::vector<std::uint8_t>& chosenBytes() const { return file_; }
    // The list the place page shows for the chosen file.
    PlaceList placeList() const;
    // Why a verify cannot read back the chosen file's copy (a firmware image, the unit
    // library's download, a copy the unit library's sort ends), in the current language;
    // nothing when it can: a data copy into a controller whose memory its family reads.
    std::optional<std::string> whyNoVerify() const;
    bool canVerify() const { return chosen_ && !whyNoVerify(); }
    // The caption of the chosen file's copy window.
    std::string windowTitle() const;

    // The place page's list for the chosen file, read from the controller where it
    // must be (the unit and item lists, the unit library's free-place check); `done`
    // runs at once for the numbered places. An error means the controller no longer
    // answers; its contact has been ended then.
    void fetchPlaces(TransferView& view, std::function<void(const Result<PlaceChoices>&)> done);
    // The list a file of `fileType` and `kind` would get, for `controller-cli list`.
    void fetchPlaceList(int fileType, std::uint8_t kind, TransferView& view,
                        std::function<void(const Result<PlaceChoices>&)> done);

    // The journal of an interrupted copy of the chosen file into the connected controller.
    std::optional<CopyJournal> interruptedCopy() const;

    // The copy of the chosen file, then its read-back when asked and possible.
    void copy(const CopyRequest& request, TransferView& view, std::function<void(const CopyOutcome&)> done);
    // Stops the copy at once, also while the line is being contacted again.
    void cancel();
    bool running() const;

private:
    struct Run;
    void placesRead(const CopyRoute& route, PlaceList list, std::uint8_t kind, const TransferResult& result,
                    std::function<void(const Result<PlaceChoices>&)> done);
    std::optional<std::string> journalPath() const;
    void runFrom(CopyPosition position);
    void runEnded(const TransferResult& result);
    void lineLost(const TransferResult& result);
    void firmwareLost(const TransferResult& result);
    void checkThenRun();
    void startOver(const std::string& where);
    void copied();
    void verifyRead(const TransferResult& result, const std::vector<WrittenRange>& ranges);
    void keepJournal();
    void end(CopyOutcome::Kind kind, const std::string& detail);
    void finish(CopyOutcome outcome);

    Connection& connection_;
    TransferEngine engine_;
    TransferTimeouts timeouts_;
    int retries_ = 0;
    std::optional<AcceptedFile> chosen_;
    std::vector<std::uint8_t> file_;
    std::string fileSha256_;
    int nameSlot_ = 0; // the unit library's answer to the last free-place check
    std::unique_ptr<Run> run_;
    CopyOutcome outcome_;
    std::function<void(const CopyOutcome&)> done_;
};

// The ranges a data copy's plan writes that a read-back can check, as an uninterrupted
// run writes them: the file's bytes of its writes, and the index pages it wrote from the
// transfer buffer (`bufferWrites`, by step); nothing before the unit library's sort.
std::vector<WrittenRange> plannedWrites(const TransferPlan& plan, std::span<const std::uint8_t> file,
                                        std::span<const CopyJournal::BufferWrite> bufferWrites);

} // namespace ctl
