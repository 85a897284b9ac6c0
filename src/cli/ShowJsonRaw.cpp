#include "cli/ShowJsonRaw.h"

#include "core/events/ShowFile.h"

#include <algorithm>
#include <cstring>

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

ByteRuns differingRuns(const ShowImage& a, const ShowImage& b) {
    // Blocks are compared whole (the images are mostly alike), bytes only in blocks that differ.
    constexpr std::size_t kBlock = 256;
    ByteRuns runs;
    const std::size_t size = std::min(a.bytes.size(), b.bytes.size());
    for (std::size_t block = 0; block < size; block += kBlock) {
        const std::size_t length = std::min(kBlock, size - block);
        if (std::memcmp(a.bytes.data() + block, b.bytes.data() + block, length) == 0) continue;
        for (std::size_t i = block; i < block + length; ++i) {
            if (a.bytes[i] == b.bytes[i]) continue;
            if (!runs.empty() && runs.back().second == i) {
                ++runs.back().second;
            } else {
                runs.emplace_back(i, i + 1);
            }
        }
    }
    return runs;
}

ByteRuns unitedRuns(const ByteRuns& a, const ByteRuns& b) {
    ByteRuns all(a);
    all.insert(all.end(), b.begin(), b.end());
    std::sort(all.begin(), all.end());
    ByteRuns united;
    for (const auto& run : all) {
        if (!united.empty() && run.first <= united.back().second) {
            united.back().second = std::max(united.back().second, run.second);
        } else {
            united.push_back(run);
        }
    }
    return united;
}

void copyRuns(const ShowImage& from, const ByteRuns& runs, ShowImage& to) {
    for (const auto& [first, end] : runs)
        std::copy(from.bytes.begin() + static_cast<std::ptrdiff_t>(first),
                  from.bytes.begin() + static_cast<std::ptrdiff_t>(end),
                  to.bytes.begin() + static_cast<std::ptrdiff_t>(first));
}

json rawRunsJson(const ShowImage& image, const ByteRuns& runs) {
    json list = json::array();
    for (const auto& [first, end] : runs) {
        std::string hex;
        hex.reserve(2 * (end - first));
        for (std::size_t at = first; at < end; ++at) {
            hex += kHexDigits[image.bytes[at] >> 4];
            hex += kHexDigits[image.bytes[at] & 0x0F];
        }
        list.push_back({{"offset", first}, {"bytes", hex}});
    }
    return list;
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
