#include "core/copy/SaveFileName.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace ctl {
namespace {

constexpr std::string_view kUnsafe = "/\\:<>\"|?*";
constexpr std::string_view kExtension = ".bin";

bool reservedOnWindows(std::string_view stem) {
    std::string upper;
    for (char c : stem.substr(0, stem.find('.'))) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    constexpr std::array<std::string_view, 4> kFixed = {"CON", "PRN", "AUX", "NUL"};
    if (std::find(kFixed.begin(), kFixed.end(), upper) != kFixed.end()) return true;
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
           upper[3] <= '9';
}

} // namespace

std::string safeFileName(std::string_view name) {
    const bool hasExtension = name.size() > kExtension.size() && name.ends_with(kExtension);
    if (hasExtension) name.remove_suffix(kExtension.size());
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
    std::string stem;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == '.' && i + 1 < name.size() && name[i + 1] == '.') {
            stem += '_';
            while (i + 1 < name.size() && name[i + 1] == '.') ++i;
        } else if (c < 0x20 || c == 0x7F || kUnsafe.find(static_cast<char>(c)) != std::string_view::npos) {
            stem += '_';
        } else {
            stem += static_cast<char>(c);
        }
    }
    if (stem.empty()) stem = "_";
    if (reservedOnWindows(stem)) stem.insert(stem.begin(), '_');
    return hasExtension ? stem + std::string(kExtension) : stem;
}

std::string proposedFileName(SaveGroup group, const std::optional<ProposedItem>& item) {
    std::string stem = groupText(group);
    if (item) {
        stem += "-" + item->name;
        if (item->nameShared) stem += " (" + std::to_string(item->number) + ")";
    }
    return safeFileName(stem + std::string(kExtension));
}

} // namespace ctl
