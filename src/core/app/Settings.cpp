/*
 * Turns the stored port, baud rate and language into a SetupSettings and back, with fallbacks for
 * keys that are absent or unusable. Reading runs from the loaded file through setupFromIni to
 * parseBaudRate and resolveLanguage, while the write methods all end in writeKeys. A Settings
 * object holds only the path, so two calls in a row may see different file contents. There are two
 * sets of defaults: a first run starts from COM1 and English, a file that lacks the keys gives
 * COM2 and Magyar.
 */
#include "core/app/Settings.h"

#include <charconv>

#include "core/app/IniFile.h"

namespace ctl {
namespace {

constexpr std::string_view kMissingPortName = "COM2";
constexpr std::string_view kMissingLanguageName = "Magyar";

} // namespace

// "/dev/ttyUSB0" passes by its leading slash and "sim:digi32u" by its colon; "COM1" and an empty
// name have neither and give false.
bool namesLineDirectly(std::string_view portName) {
    return portName.starts_with('/') || portName.find(':') != std::string_view::npos;
}

SetupSettings firstRunSettings() {
    SetupSettings s;
    s.comPortName = "COM1";
    s.baudRate = kDefaultBaudRate;
    s.languageName = std::string(languageSettingName(Language::English));
    s.language = Language::English;
    return s;
}

std::int32_t parseBaudRate(std::string_view text) {
    // from_chars takes a minus sign but no plus, so one leading plus is dropped first: "+9600"
    // gives 9600.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // ptr must reach the end, so trailing characters count as unusable too: "9600x" gives 57600,
    // not 9600.
    if (text.empty() || ec != std::errc{} || ptr != end) return kDefaultBaudRate;
    return value;
}

void resolveLanguage(std::string_view storedName, SetupSettings& into) {
    const auto lang = languageFromSettingName(storedName);
    into.language = lang.value_or(Language::English);
    into.languageName = std::string(lang ? storedName : languageSettingName(Language::English));
}

Settings::Settings(const std::filesystem::path& programFolder)
    : path_(programFolder / std::string(kSettingsFileName)) {}

bool Settings::exists() const {
    // Whatever is there counts, a link that leads nowhere or into a loop too: reading it
    // then says what is wrong, instead of a first run writing over it.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path_, ec));
}

bool Settings::needsFirstRun() const {
    if (!exists()) return true;
    const auto file = IniFile::load(path_);
    return file && !file->value(kSetupSection, kKeyLanguage).has_value();
}

SetupSettings Settings::firstRunStart() const {
    SetupSettings s = firstRunSettings();
    const auto file = IniFile::load(path_);
    if (!file) return s;
    if (auto port = file->value(kSetupSection, kKeyComPortNr)) s.comPortName = *port;
    if (auto baud = file->value(kSetupSection, kKeyBaudRate)) s.baudRate = parseBaudRate(*baud);
    return s;
}

SetupSettings setupFromIni(const IniFile& file) {
    SetupSettings s;
    s.comPortName = file.value(kSetupSection, kKeyComPortNr).value_or(std::string(kMissingPortName));
    const auto baud = file.value(kSetupSection, kKeyBaudRate);
    s.baudRate = baud ? parseBaudRate(*baud) : kDefaultBaudRate;
    // An absent key and an unknown name end differently: no "Language" key resolves as Magyar, a
    // stored name that matches no language becomes English.
    resolveLanguage(file.value(kSetupSection, kKeyLanguage).value_or(std::string(kMissingLanguageName)), s);
    return s;
}

Result<SetupSettings> Settings::read() const {
    auto file = IniFile::load(path_);
    if (!file) return file.error();
    return setupFromIni(*file);
}

// The keys are set in the freshly loaded content, not in an empty file. A failed load returns
// before the save, so a file that cannot be read is not written over.
Result<void> Settings::writeKeys(std::initializer_list<std::pair<std::string_view, std::string>> keys) const {
    auto file = IniFile::load(path_);
    if (!file) return file.error();
    for (const auto& [key, value] : keys) file->setValue(kSetupSection, key, value);
    return file->save(path_);
}

Result<void> Settings::writePort(std::string_view comPortName, std::int32_t baudRate) const {
    return writeKeys({{kKeyComPortNr, std::string(comPortName)}, {kKeyBaudRate, std::to_string(baudRate)}});
}

Result<void> Settings::writeLanguage(std::string_view languageName) const {
    return writeKeys({{kKeyLanguage, std::string(languageName)}});
}

Result<void> Settings::writeAll(const SetupSettings& s) const {
    return writeKeys({{kKeyComPortNr, s.comPortName},
                      {kKeyBaudRate, std::to_string(s.baudRate)},
                      {kKeyLanguage, s.languageName}});
}

Result<std::string> Settings::readString(std::string_view key, std::string_view fallback) const {
    auto file = IniFile::load(path_);
    if (!file) return file.error();
    return file->value(kSetupSection, key).value_or(std::string(fallback));
}

Result<void> Settings::writeString(std::string_view key, std::string_view value) const {
    return writeKeys({{key, std::string(value)}});
}

} // namespace ctl
