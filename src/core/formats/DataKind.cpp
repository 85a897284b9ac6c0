#include "core/formats/DataKind.h"

#include <array>

namespace ctl {
namespace {

struct KindRow {
    DataKind kind;
    MainText text;
    std::string_view readJob;
};

constexpr std::array<KindRow, 16> kKinds = {{
    {DataKind::Firmware, txtSoftwareUpdate, ""},
    {DataKind::ClassicProjector, txtOneProjector, ""},
    {DataKind::AllData, txtAllData, "OsszesAdatFaljba"},
    {DataKind::AllUnits, txtFullProjectorLibrary, "OszesEgysegFajlba"},
    {DataKind::OneUnit, txtOneProjector, "EgyEgysegFajlba"},
    {DataKind::AllShapes, txtAllShape, "OsszesShapeFajlba"},
    {DataKind::OneShape, txtOneShape, "EgyShapeFaljba"},
    {DataKind::AllPrograms, txtAllProgram, "OsszesProgramFajlba"},
    {DataKind::OneProgram, txtOneProgram, "EgyProgramFajlba"},
    {DataKind::AllSequences, txtAllSequence, "OsszesSequenceFajlba"},
    {DataKind::OneSequence, txtOneSequence, "EgySequenceFajlba"},
    {DataKind::AllPresets, txtAllPreset, "OsszesPresetFajlba"},
    {DataKind::OnePreset, txtOnePreset, "EgyPresetFajlba"},
    {DataKind::AllRecords, txtAllRecord, "OsszesRecordFajlba"},
    {DataKind::OneRecord, txtOneRecord, "EgyRecordFajlba"},
    {DataKind::FirmwareExtended, txtSoftwareUpdate, ""},
}};

const KindRow* findKind(std::uint8_t code) {
    for (const auto& row : kKinds) {
        if (kindCode(row.kind) == code) return &row;
    }
    return nullptr;
}

} // namespace

std::optional<DataKind> dataKindFromCode(std::uint8_t code) {
    if (const KindRow* row = findKind(code)) return row->kind;
    return std::nullopt;
}

bool isFirmwareKind(std::uint8_t code) {
    return code == kindCode(DataKind::Firmware) || code == kindCode(DataKind::FirmwareExtended);
}

bool isSingleItemKind(std::uint8_t code) {
    switch (static_cast<DataKind>(code)) {
    case DataKind::ClassicProjector:
    case DataKind::OneUnit:
    case DataKind::OneShape:
    case DataKind::OneProgram:
    case DataKind::OneSequence:
    case DataKind::OnePreset:
    case DataKind::OneRecord:
        return true;
    default:
        return false;
    }
}

std::optional<MainText> dataKindTextId(std::uint8_t code) {
    if (const KindRow* row = findKind(code)) return row->text;
    return std::nullopt;
}

std::string_view readJobName(std::uint8_t code) {
    if (const KindRow* row = findKind(code)) return row->readJob;
    return {};
}

} // namespace ctl
