#include "cli/JsonFields.h"

#include "core/common/Cp1250.h"
#include "core/formats/FileIo.h"

#include <cstdio>

namespace ctl::cli {
namespace {

// Profiles nest four levels deep and shows a few more; anything far deeper is no file
// of this tool.
constexpr int kMaxJsonDepth = 32;

std::string codePointText(char32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

} // namespace

void checkStoredText(const std::string& field, const std::string& text) {
    std::size_t position = 0;
    for (const char32_t cp : utf8ToCodePoints(text)) {
        ++position;
        const std::string where = "character " + std::to_string(position) + " (" + codePointText(cp) + ")";
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0))
            fail(field, where + " is a control character, which a controller file cannot store");
        std::uint8_t byte = 0;
        if (!codePointToCp1250(cp, byte))
            fail(field, where + " is not in the controllers' character set (Windows-1250)");
    }
}

json readJsonFile(const std::string& path, std::size_t maxBytes, const std::string& what) {
    auto file = readFilePrefix(path, maxBytes);
    if (!file) throw CommandFailed(file.error().message);
    if (file->longer) throw CommandFailed("\"" + path + "\" is too large for " + what);
    try {
        const auto limitDepth = [&path](int depth, json::parse_event_t, json&) {
            if (depth > kMaxJsonDepth) {
                throw CommandFailed("\"" + path + "\" is nested deeper than " + std::to_string(kMaxJsonDepth) +
                                    " levels; it is not a file of this tool");
            }
            return true;
        };
        return json::parse(file->bytes.begin(), file->bytes.end(), limitDepth);
    } catch (const nlohmann::json::exception& e) {
        throw CommandFailed("\"" + path + "\" is not valid JSON: " + e.what());
    }
}

} // namespace ctl::cli
