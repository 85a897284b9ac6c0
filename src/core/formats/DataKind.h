// The kind byte (offset 16) of every .bin file: what the file holds.
#pragma once

#include "core/app/Texts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ctl {

enum class DataKind : std::uint8_t {
    Firmware = 0,
    ClassicProjector = 1, // one projector profile in the classic layout
    AllData = 10,
    AllUnits = 11,
    OneUnit = 12,
    AllShapes = 13,
    OneShape = 14,
    AllPrograms = 15,
    OneProgram = 16,
    AllSequences = 17,
    OneSequence = 18,
    AllPresets = 19,
    OnePreset = 20,
    AllRecords = 21,
    OneRecord = 22,
    FirmwareExtended = 39,
};

inline constexpr std::uint8_t kindCode(DataKind kind) { return static_cast<std::uint8_t>(kind); }

// The kind of a code, or nothing for a code that is not in the table.
std::optional<DataKind> dataKindFromCode(std::uint8_t code);

// Firmware images (kinds 0 and 39) carry no comment; their payload starts at 64.
bool isFirmwareKind(std::uint8_t code);

// Kinds that hold one item, placed at a slot the user chooses (1, 12, 14, ..., 22).
bool isSingleItemKind(std::uint8_t code);

// The text entry naming the kind as the file-to-device wizard shows it.
std::optional<MainText> dataKindTextId(std::uint8_t code);

// The read job that produces the kind ("OsszesAdatFaljba", ...); empty for kinds no
// read job writes (firmware, classic profiles).
std::string_view readJobName(std::uint8_t code);

} // namespace ctl
