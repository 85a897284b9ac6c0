#include "core/families/Steps.h"

#include "core/common/LinkConstants.h"
#include "core/link/SerialLink.h"

namespace ctl {
namespace lc = link_constants;

namespace {

void addAddress(std::vector<HeadByte>& head, std::uint32_t address, int addressBytes) {
    head.push_back(markByte(kCmdSetAddress));
    for (int i = 0; i < addressBytes; ++i) {
        head.push_back(spaceByte(static_cast<std::uint8_t>(address >> (8 * i))));
    }
}

TransferStep sectorWrite(std::uint32_t address, int addressBytes) {
    TransferStep step;
    step.mode = StepMode::SectorWrite;
    step.address = address;
    addAddress(step.head, address, addressBytes);
    addGuarded(step.head, kCmdSectorWrite, lc::kSeedSectorWrite);
    return step;
}

} // namespace

void addGuarded(std::vector<HeadByte>& head, std::uint8_t command, std::uint8_t seed) {
    head.push_back(markByte(command));
    for (int i = 1; i <= 16; ++i) head.push_back(spaceByte(GuardByte(i, seed)));
}

TransferStep sectorWriteFromFile(std::uint32_t address, std::uint32_t count, std::uint32_t fileOffset,
                                 int addressBytes) {
    TransferStep step = sectorWrite(address, addressBytes);
    step.body = stepBody(BodySource::File, fileOffset, count);
    return step;
}

TransferStep sectorWriteFromBuffer(std::uint32_t address, std::uint32_t count, std::uint32_t bufferIndex,
                                   int addressBytes) {
    TransferStep step = sectorWrite(address, addressBytes);
    step.body = stepBody(BodySource::Buffer, bufferIndex, count);
    return step;
}

TransferStep byteRead(std::uint32_t address, std::uint32_t count, std::uint32_t bufferIndex,
                      int addressBytes) {
    TransferStep step;
    step.mode = StepMode::ByteRead;
    step.address = address;
    addAddress(step.head, address, addressBytes);
    step.body = stepBody(BodySource::Answers, bufferIndex, count + 1);
    step.body.value = kCmdByteRead;
    step.body.firstClockIsCommand = true;
    return step;
}

TransferStep sortUnits(std::uint32_t address) {
    TransferStep step;
    step.mode = StepMode::SortUnits;
    step.address = address;
    addAddress(step.head, address, 3);
    addGuarded(step.head, kCmdSort, lc::kSeedAlphabeticalSort);
    step.body = stepBody(BodySource::Constant, 0, 1);
    step.body.value = kCmdSort;
    return step;
}

TransferStep eepromWrite(std::uint8_t address, std::uint32_t count, std::uint32_t fileOffset) {
    TransferStep step;
    step.mode = StepMode::EepromWrite;
    step.address = address;
    step.head.push_back(markByte(kCmdEepromAddress));
    step.head.push_back(spaceByte(address)); // one address byte: the EEPROM is small
    addGuarded(step.head, kCmdEepromWrite, lc::kSeedEepromWrite);
    step.body = stepBody(BodySource::File, fileOffset, count);
    return step;
}

} // namespace ctl
