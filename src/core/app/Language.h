// The interface language. Index order is fixed: it selects the column of every text
// table and is how the settings file names languages.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ctl {

enum class Language : std::uint8_t {
    Hungarian = 1,
    English = 2,
    German = 3,
    French = 4,
    Dutch = 5,
};

inline constexpr int kLanguageCount = 5;

// Zero-based column of a language in the text tables.
inline constexpr int languageColumn(Language lang) { return static_cast<int>(lang) - 1; }

// The name stored under "Language" in the settings file: "Magyar", "English",
// "Deutsch", "French", "Dutch".
std::string_view languageSettingName(Language lang);

// Exact, case-sensitive match of a stored name; anything else has no language.
std::optional<Language> languageFromSettingName(std::string_view name);

// The program-wide current language (English until set); safe to read from any thread.
Language currentLanguage();
void setCurrentLanguage(Language lang);

} // namespace ctl
