#include "core/events/EditingText.h"

#include "core/common/Cp1250.h"

namespace ctl {

bool isBlankName(std::string_view name) {
    for (char c : name) {
        if (c != ' ' && c != '\0') return false;
    }
    return true;
}

} // namespace ctl
