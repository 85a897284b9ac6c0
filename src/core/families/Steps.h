// One step of a transfer: a run of one-byte handshake cycles that reads or writes one
// block of device memory, or streams one firmware section. Every copy, information
// read and upgrade is a list of these steps, run by the one engine of core/copy.
//
// A step is its fixed head (command byte, address bytes, guard bytes) followed by its
// body: data bytes from the file or the transfer buffer, or clock bytes whose answers
// land in the transfer buffer. Patches put file bytes or constants into the buffer
// before the step starts (read an index page, patch it, write it back).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/link/Port.h"

namespace ctl {

// The transfer buffer the steps read into and write from (the place lists, the index
// pages a copy patches).
inline constexpr std::uint32_t kTransferBufferSize = 8192;

// What a step does.
enum class StepMode : std::uint8_t {
    SectorWrite,   // sector write (0x10, guarded)
    ByteRead,      // byte read (0x12 per byte)
    SortUnits,     // alphabetical sort of the unit library (0x15, guarded)
    EepromWrite,   // EEPROM write of the KV family (0x08, guarded)
    SectionStream, // a firmware section stream (0x05, guarded, section sent twice)
    InformationRead, // the KV information block (0x09 per byte)
    BaudSwitch,    // the upgrade's baud switch (0x0B, guarded)
};

inline constexpr std::uint8_t kCmdSetAddress = 0x0F;
inline constexpr std::uint8_t kCmdSectorWrite = 0x10;
inline constexpr std::uint8_t kCmdByteRead = 0x12;
inline constexpr std::uint8_t kCmdSort = 0x15;
inline constexpr std::uint8_t kCmdStream = 0x05;
inline constexpr std::uint8_t kCmdEepromAddress = 0x07;
inline constexpr std::uint8_t kCmdEepromWrite = 0x08;
inline constexpr std::uint8_t kCmdInformation = 0x09; // the KV information block

struct HeadByte {
    std::uint8_t byte = 0;
    Parity parity = Parity::Space;
    std::optional<std::uint32_t> answerIndex; // set: one answer byte, into the buffer there
};

// A head byte with mark parity (a command byte) or space parity (an address, guard or
// data byte), answered by nothing.
inline HeadByte markByte(std::uint8_t byte) { return {byte, Parity::Mark, std::nullopt}; }
inline HeadByte spaceByte(std::uint8_t byte) { return {byte, Parity::Space, std::nullopt}; }
// A guarded command: the command byte (mark), then its 16 guard bytes (space).
void addGuarded(std::vector<HeadByte>& head, std::uint8_t command, std::uint8_t seed);

enum class BodySource : std::uint8_t {
    None,
    File,     // `length` bytes of the file from `offset`, `passes` times
    Buffer,   // `length` bytes of the transfer buffer from index `offset`
    Constant, // `length` copies of `value` (the sort's closing 0x15)
    Answers,  // `length` clock bytes `value`, each answered (see AnswerTarget)
};

// Where the answers of an Answers body go: into the transfer buffer at offset + k, or
// onto the end of the bytes read for the file.
enum class AnswerTarget : std::uint8_t { Buffer, File };

struct StepBody {
    BodySource source = BodySource::None;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    int passes = 1;          // firmware sections are sent twice
    bool unscramble = false; // section-3 bytes of an image
    std::uint8_t value = 0;
    // The first clock byte of a read goes with mark parity (it is the command byte).
    bool firstClockIsCommand = false;
    AnswerTarget answersTo = AnswerTarget::Buffer;
    // File bytes: combined with this mask before they are sent (the comment code's
    // mask, which the unit-library download removes from profile texts).
    std::uint8_t xorMask = 0;
    // File bytes that the controller answers one by one: every answer lands at this
    // buffer index (the last one is what the next step looks at).
    std::optional<std::uint32_t> fileAnswersTo;
};

// A body of `length` units from `offset` of `source`, sent `passes` times; the other
// fields keep their defaults.
inline StepBody stepBody(BodySource source, std::uint32_t offset, std::uint32_t length, int passes = 1) {
    StepBody body;
    body.source = source;
    body.offset = offset;
    body.length = length;
    body.passes = passes;
    return body;
}

// Bytes put into the transfer buffer before the step starts.
struct BufferPatch {
    enum class Kind : std::uint8_t { FromFile, Constant, FileBytePlus80 };
    Kind kind = Kind::FromFile;
    std::uint32_t bufferIndex = 0;
    std::uint32_t fileOffset = 0;
    std::uint32_t length = 1;
    std::uint8_t value = 0;
};

struct TransferStep {
    StepMode mode = StepMode::SectorWrite;
    std::uint32_t address = 0; // the device address the step starts at
    std::vector<HeadByte> head;
    StepBody body;
    std::vector<BufferPatch> patches;
    // The operation flag the step runs under: 0 the window's data flag, n its n-th
    // phase flag (the firmware phases 1..4, the unit-library steps 1..13).
    std::uint8_t phaseFlag = 0;
    // The step runs under the window's own phase time-out (the firmware phases), not
    // under the silence limit.
    bool phaseTimeout = false;
    bool counted = true;    // the baud switch's bytes are not counted as sent
    bool switchBaudAfter = false;
    std::int64_t extraSent = 0; // added to the sent counter when the step begins
    // What the line trace calls the step; empty: a name made of its mode and address.
    std::string label;
    // Set by a generator that found an answer it cannot go on with: the job ends as
    // lost contact with this reason, and nothing of the step is sent.
    std::optional<std::string> failure;

    std::size_t cycleCount() const {
        return head.size() + std::size_t{body.length} * static_cast<std::size_t>(body.passes);
    }
};

// Builders. `addressBytes` is 3 for the 24-bit memories and 2 for the KV family.
TransferStep sectorWriteFromFile(std::uint32_t address, std::uint32_t count, std::uint32_t fileOffset,
                                 int addressBytes = 3);
TransferStep sectorWriteFromBuffer(std::uint32_t address, std::uint32_t count, std::uint32_t bufferIndex,
                                   int addressBytes = 3);
// A read of `count` + 1 bytes from `address` into buffer[bufferIndex ..] (a copy's read
// of an index page or a list).
TransferStep byteRead(std::uint32_t address, std::uint32_t count, std::uint32_t bufferIndex,
                      int addressBytes = 3);
TransferStep sortUnits(std::uint32_t address);
TransferStep eepromWrite(std::uint8_t address, std::uint32_t count, std::uint32_t fileOffset);

} // namespace ctl
