/*
 * Maps languages to and from their stored names by position and holds the current language, which
 * starts as English.
 */
#include "core/app/Language.h"

#include <array>
#include <atomic>

namespace ctl {
namespace {

// In enumerator order, since both lookups work by index. A changed spelling would stop matching
// names already stored.
constexpr std::array<std::string_view, kLanguageCount> kSettingNames = {
    "Magyar", "English", "Deutsch", "French", "Dutch"};

// Atomic: the ports build their messages on their reader threads.
std::atomic<Language> gCurrentLanguage{Language::English};

} // namespace

std::string_view languageSettingName(Language lang) {
    return kSettingNames[static_cast<std::size_t>(languageColumn(lang))];
}

std::optional<Language> languageFromSettingName(std::string_view name) {
    for (int i = 0; i < kLanguageCount; ++i) {
        // Enumerators start at 1, indexes at 0: "Deutsch" is at 2 and gives 3, German.
        if (kSettingNames[static_cast<std::size_t>(i)] == name) return static_cast<Language>(i + 1);
    }
    return std::nullopt;
}

// An atomic read; two calls while building one message may see different languages if it is
// switched between them.
Language currentLanguage() { return gCurrentLanguage; }
void setCurrentLanguage(Language lang) { gCurrentLanguage = lang; }

} // namespace ctl
