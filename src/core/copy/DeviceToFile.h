// Copy from device to file, the logic behind the save wizard and `controller-cli read`:
// fetch a group's item list, then save a group (all items or one) into a file.
//
// The target is checked before the read starts (a read-only file or a folder fails at
// once, not after an hour); the payload is collected in memory and goes to the file
// writer's temporary file at the end, which replaces the target only when every byte
// is in. So a cancelled, lost or failed read leaves no file, and an existing file of
// that name stays as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/common/Result.h"
#include "core/files/FileReplacer.h"
#include "core/copy/ItemLists.h"
#include "core/copy/TransferEngine.h"
#include "core/copy/SaveGroups.h"

namespace ctl {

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
};

struct SaveOutcome {
    enum class Kind : std::uint8_t { Saved, Cancelled, Lost, WriteFailed };
    Kind kind = Kind::Saved;
    std::string detail;     // why it was not saved (English, for a technician)
    DataKind dataKind = DataKind::AllData;
    std::size_t bytes = 0;  // bytes written, header included
    bool commentCut = false;
    bool saved() const { return kind == Kind::Saved; }
};

class DeviceToFile {
public:
    // Reads run on `engine`, under the silence limit of `timeouts` (the command line's
    // --timeout).
    explicit DeviceToFile(TransferEngine& engine, TransferTimeouts timeouts = {}) : engine_(engine), timeouts_(timeouts) {}

    // The item list of a group: numbered lists at once, the 32U and 64U lists through
    // their list job. Fails at once for a group the type does not offer or without a list.
    Result<void> fetchItemList(const SaveDevice& device, SaveGroup group, TransferView& view,
                               std::function<void(const Result<GroupItemList>&)> done);

    // Checks the request, then reads and saves. Fails at once (nothing read, nothing
    // written) for a group not offered or an item where none can be chosen; a target
    // that cannot be written ends at once through `done` (WriteFailed).
    Result<void> save(const SaveRequest& request, TransferView& view,
                      std::function<void(const SaveOutcome&)> done);

    void cancel() { engine_.cancel(); }
    bool running() const { return engine_.running(); }

private:
    void read(const ReadWindow& window, const ReadJob& job, const std::string& title, TransferView& view,
              std::function<void(const TransferResult&)> done);

    TransferEngine& engine_;
    TransferTimeouts timeouts_;
};

// "Data copy from device", " - " and the device's name, as the family's read window shows it.
std::string readWindowTitle(const ReadWindow& window, int deviceType, std::uint8_t manufacturerCode);

// The kind and read job a request saves.
Result<DataKind> requestKind(const SaveRequest& request);

} // namespace ctl
