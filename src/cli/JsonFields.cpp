#include "cli/JsonFields.h"

#include "core/common/Cp1250.h"
#include "core/formats/FileIo.h"

#include <cstdio>

namespace ctl::cli {
namespace {

// Profiles nest four levels deep and shows a few more; anything far deeper is no file
// of this tool.
constexpr int kMaxJsonDepth = 32;
// The fullest show (every scene, sequence and program) has under 700 000 values, a
// profile a few thousand. The cap keeps the parsed document within tens of megabytes
// whatever the text holds: a value takes 16 bytes or more in memory, however short its text.
constexpr std::size_t kMaxJsonValues = 2'000'000;

// A first, cheap pass over the text that keeps no document: it refuses a text nested
// too deep or holding too many values before the document is built, in linear time
// (a parse callback would do it too, but makes the parser rescan each object's parent).
class JsonLimits : public nlohmann::json_sax<json> {
public:
    std::string refusal; // why the text is refused; empty when it is fine

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        refusal = std::string("is not valid JSON: ") + e.what();
        return false;
    }

private:
    bool value() {
        if (++values_ <= kMaxJsonValues) return true;
        refusal = "holds more than " + std::to_string(kMaxJsonValues) + " values; it is not a file of this tool";
        return false;
    }
    bool open() {
        if (++depth_ <= kMaxJsonDepth) return value();
        refusal = "is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels; it is not a file of this tool";
        return false;
    }
    bool close() {
        --depth_;
        return true;
    }

    int depth_ = 0;
    std::size_t values_ = 0;
};

// At least four digits are written, so a tab becomes U+0009. Even eight hex digits with the prefix
// and terminator take 11 of the 16 bytes.
std::string codePointText(char32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

} // namespace

void checkStoredText(const std::string& field, const std::string& text) {
    std::size_t position = 0;
    for (const char32_t cp : utf8ToCodePoints(text)) {
        // Positions count code points from 1, not bytes, so an accented letter moves the position
        // by one.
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
    JsonLimits limits;
    if (!json::sax_parse(file->bytes.begin(), file->bytes.end(), &limits)) {
        throw CommandFailed("\"" + path + "\" " + (limits.refusal.empty() ? "is not valid JSON" : limits.refusal));
    }
    try {
        return json::parse(file->bytes.begin(), file->bytes.end());
    } catch (const nlohmann::json::exception& e) {
        throw CommandFailed("\"" + path + "\" is not valid JSON: " + e.what());
    }
}

} // namespace ctl::cli
