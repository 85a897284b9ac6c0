#include "core/copy/UpgradeWindow.h"

namespace ctl {

const UpgradeWindow* windowForFileType(int t) {
    switch (t) {
    case 3: case 9: return &kvWindow();
    case 4: return &dorvik12Window();
    case 5: case 6: case 8: case 12: return &digi32uWindow();
    case 15: case 25: case 26: case 27: case 28: return &qz1Window();
    case 17: return &halcyra8Window();
    case 18: case 19: case 20: case 21: case 22: case 23: case 29: case 30: case 31: return &digi64uWindow();
    case 24: return &vnt768Window();
    default: return nullptr;
    }
}

} // namespace ctl
