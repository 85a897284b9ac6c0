// A plain INI file as Windows programs write it: "[Section]" headers and "key=value"
// lines. The file is kept line by line, so that changing one key rewrites only that
// line and everything else (foreign sections and keys, comments, blank lines, the line
// ending style and a UTF-8 byte-order mark) is written back exactly as it was read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/Result.h"

namespace ctl {

class IniFile {
public:
    IniFile(); // an empty file; new lines end as the platform's text files do

    // Reads a file. A file that does not exist reads as an empty file (as INI readers
    // treat it); a file that exists but cannot be read (a folder, a FIFO, a file far
    // too long) is an error naming it and the reason.
    static Result<IniFile> load(const std::filesystem::path& path);
    // Splits text into lines; "\r\n" and "\n" line ends and a leading BOM are accepted.
    static IniFile parse(std::string_view text);

    // The value of a key, trimmed of surrounding blanks and of one pair of matching
    // quotes, as Windows INI readers return it. Section and key names
    // compare case-insensitively (ASCII); the first matching section and key win.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Sets a key: replaces the value of its existing line, or adds "key=value" after
    // the last entry of the section, or appends the section with the key.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

    // The file's text with its original line ending and byte-order mark.
    std::string serialize() const;

    // Saves the file with writeFileReplacing: a failed write never leaves a truncated
    // file behind, a symbolic link is written through, a read-only file is refused.
    Result<void> save(const std::filesystem::path& path) const;

private:
    struct Location {
        std::size_t sectionLine = 0; // index of the "[Section]" line
        std::size_t endLine = 0;     // one past the section's last line
    };
    std::optional<Location> findSection(std::string_view section) const;

    std::vector<std::string> lines_;
    std::string lineEnding_;
    bool hasBom_ = false;
    bool endsWithLineEnding_ = true;
};

} // namespace ctl
