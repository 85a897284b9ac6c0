// The settings file Controller.ini in the program's working folder: port name, baud
// rate and language in section "Setup". The file is opened, read or written and closed
// at each use, never kept open, so a user may edit it while the program runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/common/Language.h"
#include "core/common/Result.h"

namespace ctl {

inline constexpr std::string_view kSettingsFileName = "Controller.ini";
inline constexpr std::string_view kSetupSection = "Setup";
inline constexpr std::string_view kKeyComPortNr = "ComPortNr";
inline constexpr std::string_view kKeyBaudRate = "BaudRate";
inline constexpr std::string_view kKeyLanguage = "Language";
// The GUI's line log: "Off", "OnFailure" or "Always", and the folder of its files.
inline constexpr std::string_view kKeyLineLog = "LineLog";
inline constexpr std::string_view kKeyLineLogFolder = "LineLogFolder";

inline constexpr std::int32_t kDefaultBaudRate = 57600;

// The settings as the program holds them in memory.
struct SetupSettings {
    std::string comPortName;  // "COM1", "COM2", or whatever the file names
    std::int32_t baudRate = kDefaultBaudRate;
    std::string languageName; // as stored: "Magyar", "English", "Deutsch", "French", "Dutch"
    Language language = Language::English;
};

// Whether a port name names a line itself (a device path, rfc2217://host:port,
// sim:<model>) rather than COM1 or COM2, which the port number selects.
bool namesLineDirectly(std::string_view portName);

// The values a first run starts from before its dialogs: COM1, 57600, English.
SetupSettings firstRunSettings();

// The stored baud text as an integer; anything that is not a decimal integer that
// fits 32 bits gives 57600.
std::int32_t parseBaudRate(std::string_view text);

// A stored language name resolved to its language; an unknown name becomes English,
// and the name is changed to "English" (in memory only).
void resolveLanguage(std::string_view storedName, SetupSettings& into);

class IniFile;

// The Setup settings a loaded file gives, with the defaults for missing keys and the
// fallbacks for unusable values. An empty file gives COM2, 57600, Magyar.
SetupSettings setupFromIni(const IniFile& file);

class Settings {
public:
    // The settings file of a working folder.
    explicit Settings(const std::filesystem::path& programFolder);

    const std::filesystem::path& filePath() const { return path_; }
    bool exists() const;

    // Whether the start-up questions (language, port) are still to be asked: there is no
    // file yet, or one that holds no language, such as the file the projector editors
    // create for their folder alone. A file that cannot be read is no first run: read()
    // reports it and the defaults are used.
    bool needsFirstRun() const;
    // The values the first run's questions start from: firstRunSettings(), with the port
    // and baud rate a file that exists already names, so that cancelling keeps them.
    SetupSettings firstRunStart() const;

    // Reads the three keys with their defaults for missing keys: "COM2", "57600",
    // "Magyar"; a baud text that is no integer gives 57600, an unknown language English.
    Result<SetupSettings> read() const;

    // Writes the port dialog's keys, "ComPortNr" and "BaudRate" (decimal).
    Result<void> writePort(std::string_view comPortName, std::int32_t baudRate) const;
    // Writes "Language".
    Result<void> writeLanguage(std::string_view languageName) const;
    // Writes all three keys at once (the first run creates the file this way).
    Result<void> writeAll(const SetupSettings& settings) const;

    // Any other key of section "Setup" (e.g. the projector editors' last folder).
    Result<std::string> readString(std::string_view key, std::string_view fallback) const;
    Result<void> writeString(std::string_view key, std::string_view value) const;

private:
    Result<void> writeKeys(std::initializer_list<std::pair<std::string_view, std::string>> keys) const;

    std::filesystem::path path_;
};

} // namespace ctl
