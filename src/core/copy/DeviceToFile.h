// Copy from device to file, the logic behind the save wizard and `controller-cli read`:
// fetch a group's item list, then save a group (all items or one) into a file.
//
// The target is checked before the read starts (a read-only file or a folder fails at
// once, not after an hour); the payload is collected in memory and goes to the file
// writer's temporary file at the end, which replaces the target only when every byte
// is in. An existing file of that name stays as it was until then.
//
// A lost line does not lose the read. With a connection to contact the controller
// again (and retries left), the read makes contact again, checks that it is the same
// controller and goes on from its family's restart point (core/families/Restart.h).
// A read that ends lost or cancelled keeps what it has as NAME.partial beside
// NAME.partial.json (core/copy/Journals.h), and a later save with `resume` set goes on
// from there once the journal, the kept bytes, the controller and the re-read of what it
// must trust agree. A finished read removes its partial files.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/Result.h"
#include "core/files/FileReplacer.h"
#include "core/copy/ItemLists.h"
#include "core/copy/Journals.h"
#include "core/copy/TransferEngine.h"
#include "core/copy/SaveGroups.h"

namespace ctl {

class Connection;

// The connected controller as the save needs it.
struct SaveDevice {
    int deviceType = 0;
    std::uint8_t manufacturerCode = 0;
};

// A group's item list: unit slots for the projector library, items otherwise.
struct GroupItemList {
    SaveGroup group = SaveGroup::AllData;
    ItemListSource source = ItemListSource::None;
    std::vector<UnitSlotEntry> units; // every slot
    std::vector<ItemListEntry> items; // every item or place
    // The entries offered for choosing: occupied slots or existing items, as list texts.
    std::vector<std::string> entryTexts() const;
    // The item numbers of the offered entries, in list order.
    std::vector<int> entryNumbers() const;
    bool empty() const { return entryNumbers().empty(); }
    // The chosen entry as the read job and the file name need it; none for a number
    // that is not offered.
    std::optional<ReadItem> readItem(int number) const;
    std::optional<std::string> entryName(int number) const;
    bool nameShared(int number) const;
};

struct SaveRequest {
    SaveDevice device;
    SaveGroup group = SaveGroup::AllData;
    std::optional<ReadItem> item; // none: all items
    std::vector<std::string> comment;
    std::string path;
    // Keep: a file at `path` is never replaced, also one that appears during the read
    // (the data then goes to a .recovered file beside it); Replace once the user agreed.
    ExistingTarget existing = ExistingTarget::Keep;
    // Go on from the partial files of an earlier read of the same group and item into
    // `path`. Its comment lines are those of the earlier read: `comment` must be them,
    // or empty when the caller takes them from the journal (commentFromJournal).
    bool resume = false;
    bool commentFromJournal = false;
};

struct SaveOutcome {
    enum class Kind : std::uint8_t { Saved, Cancelled, Lost, WriteFailed };
    Kind kind = Kind::Saved;
    std::string detail;     // why it was not saved (English, for a technician)
    DataKind dataKind = DataKind::AllData;
    std::size_t bytes = 0;  // bytes written, header included
    bool commentCut = false;
    int retries = 0;                // contacts made again after a lost line
    std::uint64_t resumedFrom = 0;  // payload bytes taken from an earlier read's partial files
    std::uint64_t keptBytes = 0;    // Lost, Cancelled: payload bytes kept in the partial files
    std::uint64_t totalBytes = 0;   // payload bytes of the whole read
    std::string notice;             // what the read said on the way ("the read starts over")
    bool saved() const { return kind == Kind::Saved; }
};

class DeviceToFile {
public:
    // Reads run on `engine`, under the silence limit of `timeouts` (the command line's
    // --timeout). With `connection`, a lost line is retried (setRetries) and a save may
    // resume; without, a lost read ends at once (its partial files kept all the same).
    explicit DeviceToFile(TransferEngine& engine, TransferTimeouts timeouts = {}, Connection* connection = nullptr);
    ~DeviceToFile();

    // Contacts made again per lost line (0: none).
    void setRetries(int retries) { retries_ = retries; }

    // The item list of a group: numbered lists at once, the 32U and 64U lists through
    // their list job. Fails at once for a group the type does not offer or without a list.
    Result<void> fetchItemList(const SaveDevice& device, SaveGroup group, TransferView& view,
                               std::function<void(const Result<GroupItemList>&)> done);

    // Checks the request, then reads and saves. Fails at once (nothing read, nothing
    // written) for a group not offered, an item where none can be chosen, or a resume
    // whose partial files, journal or controller do not agree; a target that cannot be
    // written ends at once through `done` (WriteFailed).
    Result<void> save(const SaveRequest& request, TransferView& view,
                      std::function<void(const SaveOutcome&)> done);

    // Stops the read at once, also while the line is being contacted again.
    void cancel();
    bool running() const;

    // The journal of the partial files beside `path`, if any can be read.
    static std::optional<ReadJournal> keptRead(const std::string& path);

private:
    struct Save;
    void read(const ReadWindow& window, const ReadJob& job, const std::string& title, TransferView& view,
              std::function<void(const TransferResult&)> done);
    Result<void> loadKept(Save& save);
    void runFrom(ReadPosition position);
    void runEnded(const TransferResult& result);
    void lineLost(const TransferResult& result);
    void check(bool indexAreas);
    void checked(const TransferResult& result, const ReadCheck& check);
    void startOver(const std::string& why);
    void end(SaveOutcome::Kind kind, std::string detail);
    static void keepPartial(Save& save);

    TransferEngine& engine_;
    TransferTimeouts timeouts_;
    Connection* connection_;
    int retries_ = 0;
    std::unique_ptr<Save> save_;
};

// "Data copy from device", " - " and the device's name, as the family's read window shows it.
std::string readWindowTitle(const ReadWindow& window, int deviceType, std::uint8_t manufacturerCode);

// The kind and read job a request saves.
Result<DataKind> requestKind(const SaveRequest& request);

} // namespace ctl
