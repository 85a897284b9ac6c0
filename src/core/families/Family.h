// A controller family is one definition: everything the program knows that differs
// from one family to the next, in one file of this folder (Digi32U.cpp, Digi64U.cpp,
// Qz1.cpp, Halcyra8.cpp, Dorvik12.cpp, Kv.cpp, UnitLibrary.cpp), listed once in
// Families.cpp. The engine, the wizards and the command-line tool read it; none of them
// asks for a device type or a family by name.
//
// Two memberships, as the controllers have them: a family's `controllers` are the
// device types it reads, saves and lists places for once identified; a copy window's
// `fileTypes` are the device types of the files it copies in. Rules about a pair of
// types (which files suit which controller) stay in the one acceptance table
// (core/copy/FileAcceptance.cpp).
//
// Adding a family: a file with its definition, and its row in Families.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/common/MessageTexts.h"
#include "core/common/Result.h"
#include "core/families/MemoryMap.h"
#include "core/families/ReadJobs.h"
#include "core/families/Restart.h"
#include "core/families/SaveGroup.h"
#include "core/families/TransferPlan.h"
#include "core/link/OpFlags.h"
#include "core/link/Scheduler.h"

namespace ctl {

inline constexpr Millis kDigi32UPhaseTimeoutMs = 4000;
inline constexpr Millis kSlowFlashPhaseTimeoutMs = 400000;
inline constexpr Millis kUnitLibraryTimeoutMs = 4000;
// The wait for the restart into the loader to close the port.
inline constexpr Millis kReentryTimeoutMs = 400;

// How a window sends a firmware image.
enum class FirmwarePath : std::uint8_t {
    FourPhases,  // loader stream, baud switch, section 2, section 3 by sector writes
    WholeFile,   // the whole file, header included, as one sector write at 0x100000
    OnePhase,    // one guarded stream of the section, sent twice
    UnitLibrary, // the unit-library download: four sections, a check after the first
};

// One sector write of section 3 in phase 4 of a four-phase upgrade: at most `length`
// bytes (0: the rest of the image) from `address`.
struct SectorPiece {
    std::uint32_t address;
    std::uint32_t length;
};

// A firmware kind a window takes and how it is sent.
struct FirmwareRoute {
    std::uint8_t kind;                       // 39, or 0 for the older families
    std::span<const std::uint8_t> fileTypes; // empty: every file type of the window
    FirmwarePath path;
    std::span<const SectorPiece> section3 = {}; // FourPhases: phase 4's writes in order
};

// Where the data of a copy goes.
struct CopyTarget {
    int place = 0;    // unit slot, or the numbered place (KV, Dorvik 12, Halcyra 8)
    int element = 0;  // item 1..32 of the 32U and 64U families
    int nameSlot = 0; // unit library: the preset name slot the controller shows (0..4)
};

// What the copy wizard's place page offers for a one-item kind.
enum class PlaceList : std::uint8_t {
    None,           // nothing to choose
    Units,          // the unit slots read from the controller
    Items,          // the 32 items of one group read from the controller
    Numbered,       // fixed numbered places, nothing read
    FreePlaceCheck, // the unit library: the controller checks room and name
};

struct PlaceRule {
    std::uint8_t kind;
    PlaceList list;
};

// One "Data copy to device" window: the files it takes and how it sends them.
struct CopyWindow {
    std::string_view name;                   // "TfrmUpgrLetoltTamDigi", for messages
    std::span<const std::uint8_t> fileTypes; // files of these device types are copied here
    OpFlag dataFlag;                         // data copies and information reads
    std::span<const OpFlag> phaseFlags;      // the step phases 1..n (firmware phases)
    Millis phaseTimeoutMs;                   // the phases' own time-out; 0: the silence limit
    TitleStyle title;                        // after "Data copy to device" and " - "
    std::span<const FirmwareRoute> firmware;
    std::span<const PlaceRule> places;
    // Files of the item kinds the family's map lacks but the steps serve carry the
    // payload of this family's map (the 64U window's shapes to records: the 32U's).
    std::optional<ControllerFamily> itemPayloadsOf;
    // The data copy of `kind` (not firmware), or why there is none: no steps for the
    // kind, a target out of range.
    Result<TransferPlan> (*dataPlan)(std::uint8_t kind, const CopyTarget& target,
                                     std::span<const std::uint8_t> file);
    // Set: the window's data copies cannot be stopped, for this reason (the unit
    // library's download); otherwise the user may stop a data copy. Firmware upgrades
    // are never stopped.
    std::optional<MessageText> whyNoCancel = std::nullopt;
};

// A group the save wizard offers, where its item list comes from, and whether one item
// may be saved alone.
struct GroupOffer {
    SaveGroup group;
    ItemListSource list;
    bool oneItem = true;
};

// The projector-unit library of a family as the place pages show it.
struct UnitSlots {
    int count;       // slots: 99 or 256
    int numberWidth; // digits of the slot number in the copy wizard's list
    // The copy's information read of the list ("EgysegLetezesNevek"); its 17 bytes a
    // slot hold the status byte first (statusFirst) or after the 16 name bytes.
    TransferPlan (*namesPlan)();
    bool statusFirst;
};

// The layout of a family's one-unit projector profiles (kind 12), as the projector
// installation maker writes them.
enum class UnitProfileFormat : std::uint8_t { None, Digi32U, Digi64U };

struct Family {
    ControllerFamily id;
    std::string_view name; // "32U", "Halcyra 8", ... for messages
    std::span<const std::uint8_t> controllers;
    MemoryLayout memory;
    std::span<const GroupOffer> groups; // in list order; empty: nothing can be saved
    std::optional<ReadWindow> read;
    std::optional<UnitSlots> units;
    // The copy's information read of one item group ("EsemenyLetezesNevek"), by the
    // group's one-item kind.
    TransferPlan (*itemNamesPlan)(std::uint8_t oneItemKind) = nullptr;
    std::span<const CopyWindow> windows;
    // One-unit profile files of these device types are in `unitProfiles`' layout.
    UnitProfileFormat unitProfiles = UnitProfileFormat::None;
    std::span<const std::uint8_t> unitProfileTypes = {};
    // All-data files of these device types are the outdoor controller's show files.
    std::span<const std::uint8_t> showFileTypes = {};
    // Where a transfer that lost its line starts again (Restart.h).
    RestartRule restart = {};
};

// ---- The registry (Families.cpp) ----------------------------------------------------

std::span<const Family* const> allFamilies();
const Family& family(ControllerFamily id);
// The family of an identified controller; nothing for a type no family reads.
const Family* familyOfController(int deviceType);

// The window a file of `fileType` is copied in, with its family.
struct CopyRoute {
    const Family* family = nullptr;
    const CopyWindow* window = nullptr;
    explicit operator bool() const { return window != nullptr; }
};
CopyRoute copyRouteForFile(int fileType);
// How the window sends a firmware file of `kind` and `fileType`; nothing when it takes none.
const FirmwareRoute* firmwareRoute(const CopyWindow& window, int fileType, std::uint8_t kind);
PlaceList placeListFor(const CopyWindow& window, std::uint8_t kind);
// The profile layout of one-unit files of `deviceType`; None for a type no family lists.
UnitProfileFormat unitProfileFormatOf(int deviceType);
// Whether all-data files of `deviceType` are show files of the event editor.
bool takesShowFiles(int deviceType);

// `words`, then " - " and the device's name as `style` says.
std::string windowTitle(const std::string& words, TitleStyle style, int deviceType, std::uint8_t manufacturerCode);

// Errors of the step tables, shared by every family.
Error noStepsForKind(std::uint8_t kind, std::string_view window);
Error placeOutOfRange(std::string_view what, int value, int last);

} // namespace ctl
