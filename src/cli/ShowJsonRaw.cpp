#include "cli/ShowJsonRaw.h"

#include "core/events/ShowFile.h"

namespace ctl::cli {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr std::size_t kKindOffset = 16;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

json rawRunsJson(const ShowImage& image, const std::vector<std::uint8_t>& mask) {
    json runs = json::array();
    for (std::size_t at = 0; at < mask.size();) {
        if (!mask[at]) {
            ++at;
            continue;
        }
        std::string hex;
        const std::size_t start = at;
        for (; at < mask.size() && mask[at]; ++at) {
            hex += kHexDigits[image.bytes[at] >> 4];
            hex += kHexDigits[image.bytes[at] & 0x0F];
        }
        runs.push_back({{"offset", start}, {"bytes", hex}});
    }
    return runs;
}

void copyRawRuns(ObjectFields& top, const char* key, ShowImage& image) {
    if (!top.has(key)) return;
    const json& runs = top.array(key);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        ObjectFields run(runs[r], indexed(key, r + 1));
        if (!run.has("offset")) fail(run.field("offset"), "missing");
        const auto offset = static_cast<std::size_t>(run.integer("offset", 0, static_cast<int>(kShowImageSize) - 1));
        if (!run.has("bytes")) fail(run.field("bytes"), "missing");
        const std::string hex = run.text("bytes");
        run.refuseUnread("show", {});
        if (hex.empty() || hex.size() % 2 != 0)
            fail(run.field("bytes"), "expected pairs of hexadecimal digits, one pair a byte");
        const std::size_t count = hex.size() / 2;
        if (count > kShowImageSize - offset)
            fail(run.field("bytes"), std::to_string(count) + " bytes from offset " + std::to_string(offset) +
                                         " run past the end of the show (" + std::to_string(kShowImageSize) +
                                         " bytes)");
        for (std::size_t i = 0; i < count; ++i) {
            const int high = hexValue(hex[2 * i]);
            const int low = hexValue(hex[2 * i + 1]);
            if (high < 0 || low < 0)
                fail(run.field("bytes"), "\"" + hex.substr(2 * i, 2) + "\" is no hexadecimal byte");
            const auto value = static_cast<std::uint8_t>(high * 16 + low);
            if (offset + i == kKindOffset && value != kShowFileKind)
                fail(run.field("bytes"), "byte 16 is the file's kind, " + std::to_string(kShowFileKind) +
                                             " for a show; it cannot become " + std::to_string(value));
            image.bytes[offset + i] = value;
        }
    }
}

} // namespace ctl::cli
