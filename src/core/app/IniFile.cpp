#include "core/app/IniFile.h"

#include "core/common/MessageTexts.h"
#include "core/files/FileReader.h"
#include "core/files/FileReplacer.h"
#include "core/files/Utf8Path.h"

#include <cstdio>

namespace ctl {
namespace {

namespace fs = std::filesystem;

// Far more than any settings file holds; a link to /dev/zero or a stray huge file is
// refused instead of read into memory.
constexpr std::size_t kLargestSettingsFile = std::size_t{1} << 20;

// Holds no zero byte, so the view takes its full length of 3 from the literal; parse compares and
// removes exactly that many bytes.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

#ifdef _WIN32
// Applies only to text without any newline of its own; parse overrides it as soon as it finds one.
constexpr std::string_view kNewFileLineEnding = "\r\n";
#else
constexpr std::string_view kNewFileLineEnding = "\n";
#endif

// Strips blanks and tabs only; a carriage return is not handled here because parse has already
// removed it. The result is a view into the argument's characters and must not outlive them.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    // A line of nothing but blanks ends here; going on with npos as the start would make substr
    // throw.
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    // For "  ab " first is 2 and last is 3, so the length is 3 - 2 + 1 = 2.
    return s.substr(first, last - first + 1);
}

// Windows INI readers drop one pair of matching quotes around a value.
std::string_view unquote(std::string_view v) {
    // The length check comes first: a single quote character would otherwise count as both its own
    // opening and closing quote, and front() needs a non-empty view. Quotes of different kinds, as
    // in "a', are left alone.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Only A to Z are folded. Bytes of accented UTF-8 letters must match exactly, whatever the locale.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The name of a "[Section]" line, or nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    const auto t = trim(line);
    // The size is tested before front(), which must not be called on an empty view.
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // Text after the bracket is ignored: "[ Main ] ; note" has its bracket at 7, so the 6
    // characters from 1 are " Main ", trimmed to "Main". "[]" gives an empty name, which still
    // counts as a section header.
    return trim(t.substr(1, close - 1));
}

bool isComment(std::string_view line) {
    const auto t = trim(line);
    // Blank lines are not comments, and the emptiness test keeps front() off an empty view.
    return !t.empty() && (t.front() == ';' || t.front() == '#');
}

// Position of the '=' of a "key=value" line, or npos for any other line.
std::size_t entrySeparator(std::string_view line) {
    // Comments and headers are ruled out before the search because both may contain '='
    // themselves, as in "; port=1" or "[a=b]".
    if (isComment(line) || sectionName(line)) return std::string_view::npos;
    // The first '=' separates, so a value may contain more of them: "path=a=b" gives 4, with "a=b"
    // as the value.
    return line.find('=');
}

bool isEntryFor(std::string_view line, std::string_view key) {
    const auto eq = entrySeparator(line);
    // npos has to be ruled out first, since substr(0, npos) would take the whole line as the key.
    // The key in the line is trimmed, but the one passed in is compared as it stands.
    return eq != std::string_view::npos && equalsIgnoreCase(trim(line.substr(0, eq)), key);
}

// Where a text has a byte no settings text holds: a control character other than the
// blanks and line ends (tab, CR, LF, form feed, vertical tab) and the old end-of-file
// mark 0x1A. Text in any code page passes; a program, an image or a zeroed file does not.
std::optional<std::size_t> firstBinaryByte(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != 0x1A) return i;
    }
    return std::nullopt;
}

// `action` is "read" or "write": the message of that action, in the current language.
Error fileError(std::string_view action, const fs::path& path, std::string_view reason) {
    // Any action other than "read" selects the write message.
    return makeError(Tx(action == "read" ? msgCannotReadTheFile : msgCannotWriteTheFile, {utf8FromPath(path), reason}));
}

} // namespace

// The platform's ending is the starting value that parse keeps when the text has no newline to
// learn from.
IniFile::IniFile() : lineEnding_(kNewFileLineEnding) {}

Result<IniFile> IniFile::load(const fs::path& path) {
    auto file = readFilePrefix(utf8FromPath(path), kLargestSettingsFile, MissingFile::ReadsAsEmpty);
    if (!file) return file.error();
    if (file->longer) {
        return fileError("read", path, Tx(msgSettingsFileTooLong, {std::to_string(kLargestSettingsFile >> 20)}));
    }
    const std::string_view text(reinterpret_cast<const char*>(file->bytes.data()), file->bytes.size());
    if (const auto binary = firstBinaryByte(text)) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(text[*binary])));
        return fileError("read", path, Tx(msgSettingsFileBinary, {byte, std::to_string(*binary)}));
    }
    return parse(text);
}

IniFile IniFile::parse(std::string_view text) {
    IniFile file;
    // The mark must go before the lines are split, or a "[Section]" on the first line would not
    // start with '[' and would not be recognised. Text shorter than three bytes is fine: substr
    // then returns what there is, and the comparison fails.
    if (text.substr(0, kBom.size()) == kBom) {
        file.hasBom_ = true;
        text.remove_prefix(kBom.size());
    }
    const auto firstNewline = text.find('\n');
    // The first line end decides for the whole file, since a single ending is stored. In "a\r\nb"
    // the newline is at 2 and the character at 1 is '\r', so "\r\n" is kept; the test for 0 avoids
    // looking before the start when the text opens with a newline.
    if (firstNewline != std::string_view::npos)
        file.lineEnding_ = (firstNewline > 0 && text[firstNewline - 1] == '\r') ? "\r\n" : "\n";
    // Empty text counts as ended, so that the first line added later gets a line ending.
    file.endsWithLineEnding_ = text.empty() || text.back() == '\n';

    std::size_t start = 0;
    // A final newline yields no extra empty line: "a\nb\n" is split at starts 0 and 2, and start 4
    // equals the size and stops the loop.
    while (start < text.size()) {
        auto end = text.find('\n', start);
        // The last line has no newline; taking the size as its end puts the next start past the
        // text, which ends the loop.
        if (end == std::string_view::npos) end = text.size();
        auto line = text.substr(start, end - start);
        // Stored lines carry no line end; a '\r' left here would become part of the value and
        // would be doubled by serialize.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        file.lines_.emplace_back(line);
        start = end + 1;
    }
    return file;
}

// Returns the first section of that name as a half-open range running up to the next header of any
// name, or to the end of the file. For the lines "[A]", "x=1", "[B]", section A is {0, 2} and B is
// {2, 3}. The indexes hold only until lines_ is changed.
std::optional<IniFile::Location> IniFile::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i]);
        if (!name || !equalsIgnoreCase(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && !sectionName(lines_[end])) ++end;
        return Location{i, end};
    }
    return std::nullopt;
}

// Looks in the first matching section only; a later section of the same name is not searched, even
// when the key is missing from the first. A key with nothing after '=' gives an empty string,
// which differs from the nullopt of a missing key.
std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    const auto loc = findSection(section);
    if (!loc) return std::nullopt;
    for (std::size_t i = loc->sectionLine + 1; i < loc->endLine; ++i) {
        if (isEntryFor(lines_[i], key)) {
            const std::string_view line = lines_[i];
            // Trimming comes before unquoting: quotes are recognised only at the very ends, and
            // blanks inside them survive, so the value of name = " a " keeps its inner blanks. A
            // ';' after the value is not cut off as a comment. The separator exists, because
            // isEntryFor has just found it.
            return std::string(unquote(trim(line.substr(entrySeparator(line) + 1))));
        }
    }
    return std::nullopt;
}

// Follows the same first-match rules as value. The new value is written as given, without quotes
// being added, so an existing value loses its quotes unless the caller passes them.
void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
    const std::string entry = std::string(key) + "=" + std::string(value);
    const auto loc = findSection(section);
    if (!loc) {
        // A blank line sets the new section off from the text before it, unless the file is empty
        // or already ends in a blank line.
        if (!lines_.empty() && !trim(lines_.back()).empty()) lines_.emplace_back();
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(entry);
        // The new entry is now the last line, and it gets a line ending even if the old last line
        // had none.
        endsWithLineEnding_ = true;
        return;
    }
    // Stops at the first match, the line that value would return; later duplicates of the key stay
    // unchanged.
    for (std::size_t i = loc->sectionLine + 1; i < loc->endLine; ++i) {
        if (isEntryFor(lines_[i], key)) {
            // Keep the key's own spelling and spacing; replace only the value.
            lines_[i] = lines_[i].substr(0, entrySeparator(lines_[i]) + 1) + std::string(value);
            return;
        }
    }
    // New key: after the section's last non-blank line, so a blank line that
    // separates it from the next section stays where it is.
    std::size_t insertAt = loc->endLine;
    while (insertAt > loc->sectionLine + 1 && trim(lines_[insertAt - 1]).empty()) --insertAt;
    // Must be tested before the insertion, while the index can still equal the size. Only an entry
    // that becomes the file's last line affects the final line ending; otherwise the old last line
    // keeps its own state.
    if (insertAt == lines_.size()) endsWithLineEnding_ = true;
    // With "[A]", "x=1", "", "[B]", section A ends at 3, the blank at 2 is stepped over, and the
    // entry goes in at 2, between "x=1" and the blank. In a section without entries it lands
    // directly below the header.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
}

std::string IniFile::serialize() const {
    std::string out;
    if (hasBom_) out += kBom;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i];
        // Every line but the last is always terminated, the last only if the flag says so: "a\nb"
        // yields two lines and a false flag, and comes back as "a\nb". With no lines at all
        // nothing is written here.
        if (i + 1 < lines_.size() || endsWithLineEnding_) out += lineEnding_;
    }
    return out;
}

// The whole text is built before the write starts, and this object is left unchanged, so a failed
// save can be tried again.
Result<void> IniFile::save(const fs::path& path) const {
    return writeFileReplacing(utf8FromPath(path), serialize());
}

} // namespace ctl
