// The records of a show as `show export` and `show import` see them: where each
// record's bytes lie in the image, its fields as the controller reads them, and the
// writing of given fields back into the bytes.
//
// Writing is conditional: a given field is written only when it says something other
// than what the bytes under it read as. A field left as exported therefore keeps every
// byte under it, even a value the controller reads otherwise (a minute of 75 reads as 0
// and stays 75), while a field the user changed replaces them.
#pragma once

#include "cli/JsonFields.h"
#include "core/events/ShowImage.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ctl::cli {

// A run of a record's bytes in one area's record stream (see readArea).
struct AreaRun {
    std::size_t firstPage;
    std::size_t index;
    std::size_t length;
};

struct ShowRecordKind {
    const char* key; // the document's field: "unit", "scenes", ...
    int count;       // records of this kind; the unit is the one unnumbered record
    bool numbered;   // listed as an array of {"number": n, ...}
    // Where record `index` (0-based) lies; its bytes are these runs one after another.
    std::vector<AreaRun> (*place)(int index);
    // The record's fields, without "number".
    json (*fields)(std::span<const std::uint8_t> bytes);
    // Reads every field of `given` (all are required; unknown ones are refused) and writes
    // those that differ from what `bytes` read as.
    void (*write)(ObjectFields& given, std::span<std::uint8_t> bytes);
};

// Unit, scenes, sequences, time programs, then day, week, month and special programs.
std::span<const ShowRecordKind> showRecordKinds();

// A record's bytes gathered from the image, and put back.
std::vector<std::uint8_t> recordBytes(const ShowImage& image, const std::vector<AreaRun>& place);
void putRecordBytes(ShowImage& image, const std::vector<AreaRun>& place, std::span<const std::uint8_t> bytes);
// The file offsets of a record's bytes, in the same order.
std::vector<std::size_t> recordOffsets(const std::vector<AreaRun>& place);

} // namespace ctl::cli
