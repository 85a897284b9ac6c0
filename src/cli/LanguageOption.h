// The --language option of the subcommands: two-letter codes for the five languages.
#pragma once

#include "core/common/Language.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ctl::cli {

struct LanguageCode {
    std::string_view code;
    Language language;
};

// One table feeds both the lookup and the list of accepted codes, so a code added here is known to
// both; the array size must grow with it.
inline constexpr std::array<LanguageCode, 5> kLanguageCodes = {{
    {"hu", Language::Hungarian}, {"en", Language::English}, {"de", Language::German},
    {"fr", Language::French},    {"nl", Language::Dutch},
}};

// The comparison is exact: "en" gives English, while "EN" gives nullopt like any unknown code.
inline std::optional<Language> languageFromCode(std::string_view code) {
    for (const auto& entry : kLanguageCodes)
        if (entry.code == code) return entry.language;
    return std::nullopt;
}

inline std::vector<std::string> languageCodeList() {
    std::vector<std::string> codes;
    for (const auto& entry : kLanguageCodes) codes.emplace_back(entry.code);
    return codes;
}

} // namespace ctl::cli
