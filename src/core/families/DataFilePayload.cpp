/*
 * Turns a data file's kind and device type into the memory parts its payload covers, or into an
 * error that names the offending value. The size query runs the same lookup and adds up the parts.
 */
#include "core/families/DataFilePayload.h"

#include "core/common/MessageTexts.h"
#include "core/families/Family.h"
#include "core/formats/FileIo.h"

#include <string>

namespace ctl {

Result<std::vector<PayloadPart>> dataFilePayload(std::uint8_t kind, std::uint8_t deviceType, int n,
                                                 std::string_view fileName) {
    const auto dataKind = dataKindFromCode(kind);
    if (!dataKind) return fileFormatError(fileName, 16, Tx(msgUnknownDataKind, {std::to_string(kind)}));
    const Family* family = familyOfController(deviceType);
    if (!family || !family->read) {
        return fileFormatError(fileName, 17, Tx(msgNoMemoryLayout, {std::to_string(deviceType)}));
    }
    const std::string familyName(family->name);
    const int count = itemCount(family->id, *dataKind);
    // A count of 0 skips this test and passes n on unchecked; with a count of 99, both 0 and 100
    // are refused.
    if (count > 0 && (n < 1 || n > count)) {
        return makeError(Tx(msgItemOutside, {std::to_string(n), std::to_string(count), std::to_string(kind), familyName}));
    }
    auto parts = payloadParts(family->id, *dataKind, n);
    if (!parts) {
        return fileFormatError(fileName, 16,
                               Tx(msgKindNotOfFamily, {std::to_string(kind), familyName, std::to_string(deviceType)}));
    }
    // The explicit move avoids copying the vector, since *parts is not itself a local variable.
    return std::move(*parts);
}

Result<std::size_t> expectedPayloadSize(std::uint8_t kind, std::uint8_t deviceType, std::string_view fileName) {
    // Item 1 lies within every positive count, so the range error cannot occur here.
    auto parts = dataFilePayload(kind, deviceType, 1, fileName);
    if (!parts) return parts.error();
    return payloadSize(*parts);
}

} // namespace ctl
