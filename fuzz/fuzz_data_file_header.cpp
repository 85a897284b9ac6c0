// Data file header and comment reader: any bytes either parse or give an error, and
// whatever parses, written again and parsed again, gives the same header.
#include "core/copy/FileAcceptance.h"
#include "core/formats/DataFileHeader.h"
#include "core/formats/DataKind.h"

#include <cstdlib>

using namespace ctl;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    if (auto comment = parseComment(bytes, "fuzz.bin")) {
        const auto encoded = encodeDataFileHeader(10, 5, *comment, FileDate{2015, 3, 7});
        check(!encoded.commentCut); // what was read from 256 bytes fits in 256 bytes
        auto again = parseComment(encoded.bytes, "fuzz.bin");
        check(again.ok() && *again == *comment);
    }

    auto header = parseDataFileHeader(bytes, "fuzz.bin");
    if (!header) return 0;
    (void)fileTypeText(header->kind, header->deviceType);
    (void)dateText(header->year, header->month, header->day, Language::Hungarian);
    if (!header->signatureOk || isFirmwareKind(header->kind) || header->year > 99) return 0;

    const FileDate date{2000 + header->year, header->month, header->day};
    const auto encoded = encodeDataFileHeader(header->kind, header->deviceType, header->comment, date);
    check(!encoded.commentCut);
    auto again = parseDataFileHeader(encoded.bytes, "fuzz.bin");
    check(again.ok());
    DataFileHeader expected = *header;
    expected.versionMajor = kDataFileVersionMajor; // the writer always writes its own version
    expected.versionMinor = kDataFileVersionMinor;
    check(*again == expected);
    return 0;
}
