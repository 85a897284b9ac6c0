// What the projector profile fuzz targets share: the editor model a first byte picks,
// and the way a broken property ends the run.
#pragma once

#include "core/projector/ProfileModel.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// The low two bits of `selector` (the fourth value repeats the 16-channel model).
inline ctl::ProfileModel modelFromByte(std::uint8_t selector) {
    constexpr ctl::ProfileModel kModels[] = {ctl::ProfileModel::Channels16, ctl::ProfileModel::Channels20,
                                             ctl::ProfileModel::Channels32, ctl::ProfileModel::Channels16};
    return kModels[selector & 3];
}

[[noreturn]] inline void fault(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "%s %s\n", what, detail.c_str());
    std::abort();
}

} // namespace fuzz
