// The controllers the simulator can play: one model per device type of the device-type
// table (plus "Tobrin", a Dorvik 12 built for manufacturer 2), each belonging to a
// family that fixes its memory, and the options a simulated controller is built from.
//
// A model is named by its alias ("digi32u") or its device-type code ("5"); the code
// picks the first model with that code.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/link/Scheduler.h"
#include "sim/MemoryImage.h"

namespace ctl::sim {

enum class IdentityLayout : std::uint8_t {
    Basic,    // byte 0 != 39: device type = byte 0 x 256 + byte 1
    Extended, // byte 0 == 39: device type in byte 1, firmware state in byte 2
};

enum class Family : std::uint8_t {
    UnitLibrary, // types 1, 2, 7
    Kv,          // types 3, 9
    Dorvik12,    // type 4 (and Tobrin)
    Digi32U,     // types 5, 6, 8, 12
    Halcyra8,    // type 17
    Digi64U,     // types 18-24, 29-31
    Qz1,         // types 25, 27, 28
    Quarnel12,   // type 15
    Blendara,    // type 26
};

// One sector write of section 3 in phase 4 of a four-phase upgrade: its address and
// its full length (0: up to the end of the section).
struct FirmwarePiece {
    std::uint32_t address;
    std::uint32_t length;
};

// The addresses the unit library takes a sort at: base + step x k, k = 0 .. count - 1.
struct SortAddresses {
    std::uint32_t base;
    std::uint32_t step;
    std::uint32_t count;
};

struct FamilyProfile {
    Family family;
    std::string_view name;
    MemoryGeometry memory;
    // Four-phase upgrades: where section 3 goes, in order. Empty: the firmware section
    // stream alone installs the firmware (one-phase upgrades).
    std::span<const FirmwarePiece> section3;
    // Where a unit sort is taken; empty: the family has no unit library to sort.
    std::span<const SortAddresses> unitSorts;
};
const FamilyProfile& familyProfile(Family family);

// A date as the identity block carries it: two-digit year (20yy), month, day.
struct IdentityDate {
    std::uint8_t year = 5;
    std::uint8_t month = 3;
    std::uint8_t day = 12;
};

enum class WireTiming : std::uint8_t { Modelled, Fast };

// Everything a simulated controller is built from. defaultOptions() fills it for a model.
struct ControllerOptions {
    std::int32_t deviceType = 5;      // basic layout: up to 0xFFFF (byte 0 must not be 39)
    Family family = Family::Digi32U;
    IdentityLayout layout = IdentityLayout::Extended;
    bool firmwarePresent = true;      // false: the controller sits in its loader ("LDR")
    std::uint8_t loaderCode = 1;      // extended layout, identity byte 8
    int contactBaud = 2400;           // 2400 or 9600: where it answers the contact polls
    std::uint8_t manufacturerCode = 5;
    std::uint32_t serialNumber = 1;
    IdentityDate productionDate{5, 3, 12};
    IdentityDate releaseDate{5, 4, 1};
    std::uint8_t versionMajor = 3;
    std::uint8_t versionMinor = 7;
    std::uint8_t bootVersion = 0x11;  // boot block byte 5: high nibble major, low minor
    std::uint8_t displayMinimum = 0;
    std::uint8_t displayMaximum = 255;
    std::uint8_t displayOptimum = 128;
    // Extended-layout state byte shown while the firmware is missing (anything but 90).
    std::uint8_t missingFirmwareState = 0xFF;
    // Turnaround: time from an RTS edge to the controller's CTS edge.
    Micros ctsDelay = 50;
    // Memory at start: erased (0xFF) or the seeded pattern of MemorySeed.h.
    bool patternMemory = false;
    // Unit-library controllers: the preset name slot (1..4, 0: none) the free-place
    // answer names in its upper four bits (3, 6, 9, C), and, when set, the answer to the
    // name check whatever the library holds (otherwise a value above 98 when a profile
    // of the name is stored and one up to 98 when not, drawn from the seed).
    std::uint8_t unitNameSlot = 1;
    std::optional<std::uint8_t> nameCheckAnswer;
    // Fast: no wire timing at all (bytes and CTS edges as fast as the loop turns), for
    // demonstrations and tests.
    WireTiming wire = WireTiming::Modelled;
};

// Faults on request. One seed drives every random choice of the run (faults and the
// garbling of bytes sent at the wrong baud), so the same seed replays a run exactly.
// "Handshake bytes" are the bytes the controller receives inside an RTS/CTS cycle,
// counted from 1; contact polls are not counted.
struct FaultOptions {
    std::uint64_t seed = 1;
    // After handling this many handshake bytes the controller falls silent: it never
    // raises CTS again and ignores every byte, contact polls included (0: silent from
    // the start, as a controller that is switched off).
    std::optional<std::uint64_t> silentAfterBytes;
    // After handling this many handshake bytes the controller stops its handshake (CTS
    // stays as it is, every byte is ignored) and floods the host with bytes nobody asked
    // for, one a byte time (at least one a millisecond), for floodMs of line time: a
    // babbling controller that must not keep a transfer alive.
    std::optional<std::uint64_t> floodAfterBytes;
    Micros floodMicros = 60'000'000;
    // When the controller would take this handshake byte, the line drops instead, once
    // per run: the cycle of that byte never starts, every byte before it was taken (what
    // the handshake can tell; a byte on the wire as the cable goes is not modelled).
    // Without dropMicros the port fails: it reports onPortFailed (over RFC 2217 the
    // connection is closed), and reopening it restores the line. With dropMicros the
    // cable is out for that long: the port stays open, nothing passes either way and
    // CTS reads low, then the line comes back as it is.
    std::optional<std::uint64_t> dropLineAtByte;
    std::optional<Micros> dropMicros;
    // What the controller makes of the drop: it resets and waits for contact at its
    // contact baud (the default; it raises no CTS before it has answered a contact
    // poll), or it keeps its command in progress, its address
    // counter, its page buffer and its baud, and from then on no longer follows DTR:
    // only powerCycle() brings it back to waiting for contact.
    bool dropKeepsState = false;
    // The answer to this handshake byte is replaced by a different byte.
    std::optional<std::uint64_t> wrongAnswerAtByte;
    // The sector-write data byte with this number (counted from 1 over the run) is
    // stored with its bits inverted: a memory fault that only a read-back finds.
    std::optional<std::uint64_t> corruptWriteAtByte;
    // Every answer byte (contact answers included) is replaced by a different byte
    // with this probability (0..1).
    double wrongAnswerProbability = 0.0;
};

struct SimulatorSetup {
    ControllerOptions controller;
    FaultOptions faults;
};

struct ModelInfo {
    std::string_view alias;
    std::int32_t deviceType;
    std::uint8_t manufacturerCode;
    Family family;
    IdentityLayout layout;
};

std::span<const ModelInfo> simulatorModels();
// By alias (case-insensitive) or by decimal device-type code; nullptr when unknown.
const ModelInfo* findModel(std::string_view aliasOrCode);
// The name the program shows for a model ("Tamrode digi 32U", "Tobrin").
std::string modelDisplayName(const ModelInfo& model);
ControllerOptions defaultOptions(const ModelInfo& model);

} // namespace ctl::sim
