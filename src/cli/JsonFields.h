// Reading JSON texts field by field for the commands that build files from JSON: typed
// reads that name the field at fault, and a refusal of every field that was not read.
#pragma once

#include "cli/CliCommand.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <set>
#include <string>

namespace ctl::cli {

using json = nlohmann::ordered_json;

// Thrown while a JSON text is read; the reader turns it into an Error.
struct FieldError {
    std::string message;
};

[[noreturn]] inline void fail(const std::string& field, const std::string& problem) {
    throw FieldError{field + ": " + problem};
}

inline std::string indexed(const std::string& field, std::size_t oneBased) {
    return field + "[" + std::to_string(oneBased) + "]";
}

// Refuses a text that a controller file cannot store: a character without a
// Windows-1250 byte (it would be stored as "?") or a control character (the display
// character set and the comment code use the low codes for accented letters, so a tab
// would come back as a letter).
void checkStoredText(const std::string& field, const std::string& text);

// One JSON object: typed reads of its fields, and a check that nothing else is there.
class ObjectFields {
public:
    // `topName` names the object in messages when `path` is empty (the whole document).
    ObjectFields(const json& object, std::string path, const char* topName = "document")
        : object_(object), path_(std::move(path)) {
        if (!object_.is_object()) fail(path_.empty() ? topName : path_, "expected an object");
    }

    std::string field(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    bool has(const std::string& key) const { return object_.contains(key); }
    const json& at(const std::string& key) {
        seen_.insert(key);
        return object_.at(key);
    }

    std::string text(const std::string& key, const std::string& fallback = "") {
        if (!has(key)) return fallback;
        const json& value = at(key);
        if (!value.is_string()) fail(field(key), "expected a text");
        return value.get<std::string>();
    }
    // A text that goes into a controller file.
    std::string storedText(const std::string& key, const std::string& fallback = "") {
        std::string value = text(key, fallback);
        checkStoredText(field(key), value);
        return value;
    }
    int integer(const std::string& key, int min, int max) {
        if (!has(key)) return 0;
        return integerValue(at(key), field(key), min, max);
    }
    bool flag(const std::string& key) {
        if (!has(key)) return false;
        const json& value = at(key);
        if (!value.is_boolean()) fail(field(key), "expected true or false");
        return value.get<bool>();
    }
    const json& array(const std::string& key) {
        const json& value = at(key);
        if (!value.is_array()) fail(field(key), "expected a list");
        return value;
    }

    // Refuses fields not read; `lacking` explains the ones the model does not have.
    void refuseUnread(const std::string& modelId, const std::set<std::string>& lacking) const {
        for (const auto& [key, value] : object_.items()) {
            if (seen_.count(key)) continue;
            if (lacking.count(key)) fail(field(key), "the " + modelId + " model has no " + key);
            fail(field(key), "unknown field");
        }
    }

    static int integerValue(const json& value, const std::string& field, int min, int max) {
        if (!value.is_number_integer()) fail(field, "expected a whole number");
        // A number above the range of long long arrives unsigned: compare it as such.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(max))
            fail(field, std::to_string(value.get<std::uint64_t>()) + " is outside " + std::to_string(min) + ".." +
                            std::to_string(max));
        const auto n = value.get<long long>();
        if (n < min || n > max)
            fail(field, std::to_string(n) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        return static_cast<int>(n);
    }

private:
    const json& object_;
    std::string path_;
    std::set<std::string> seen_;
};

// The JSON text of a file of at most `maxBytes`; CommandFailed names the file and the
// fault. A text nested deeper or holding more values than any file format needs is
// refused before its document is built, so that time and memory stay in proportion to
// what the formats hold.
json readJsonFile(const std::string& path, std::size_t maxBytes, const std::string& what);

} // namespace ctl::cli
