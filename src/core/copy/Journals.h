// The journals of interrupted transfers, the only data the tool keeps between runs
// besides its settings file: what a later run needs to go on from where a lost or
// cancelled one stopped, and to be sure it goes on with the same bytes on the same
// controller.
//
// A read keeps NAME.partial (the first run's header, then the payload bytes so far, in
// file order) beside NAME.partial.json (ReadJournal). A copy into a controller keeps
// its journal (CopyJournal) in the state folder (core/files/StateFolder.h), one per
// controller and input file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/Result.h"
#include "core/families/Restart.h"
#include "core/families/SaveGroup.h"
#include "core/link/Identity.h"

namespace ctl {

struct ReadJournal {
    SaveGroup group = SaveGroup::AllData;
    std::optional<int> item;     // the item number; none: all items
    int itemStepsMinusOne = 0;   // the item's step count minus 1 (sequences, records)
    std::vector<std::string> comment;
    std::string job;             // the read job ("OsszesAdatFaljba", ...)
    ReadPosition restart;        // where the read goes on
    std::uint64_t bytes = 0;     // payload bytes kept
    std::uint64_t total = 0;     // payload bytes of the whole read
    std::uint64_t sent = 0;      // handshake bytes the read has sent up to the restart
    std::string sha256;          // of NAME.partial, header included
    Identity identity;           // of the controller it was read from
};

struct CopyJournal {
    std::string inputSha256;     // of the whole input file
    std::string inputName;       // for messages
    std::uint8_t kind = 0;
    int fileDeviceType = 0;
    int place = 0;               // the resolved place: a free place is never chosen again
    int element = 0;
    int nameSlot = 0;            // the unit library's name slot
    bool verify = false;
    CopyPosition restart;        // the step and its data bytes delivered
    bool sortStarted = false;    // only the sort is left
    std::uint64_t bytes = 0;     // data bytes delivered before the restart
    std::uint64_t total = 0;
    std::uint64_t sent = 0;
    std::vector<std::uint8_t> buffer; // the transfer buffer as the restart step found it
    // The index pages written from the buffer so far, for a verify after the copy.
    struct BufferWrite {
        std::size_t step = 0;
        std::uint32_t address = 0;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<BufferWrite> bufferWrites;
    Identity identity;
};

std::string encodeReadJournal(const ReadJournal& journal);
// `name` names the journal in an error.
Result<ReadJournal> decodeReadJournal(std::string_view text, const std::string& name);
std::string encodeCopyJournal(const CopyJournal& journal);
Result<CopyJournal> decodeCopyJournal(std::string_view text, const std::string& name);

// NAME.partial and NAME.partial.json beside the file a read saves.
std::string partialPathOf(const std::string& target);
std::string readJournalPathOf(const std::string& target);

} // namespace ctl
