// The fixture definition import under every editor model. The first byte picks the
// model (low two bits) and whether the first mode is named or left to the only-mode
// rule (bit 2); the rest is the XML text. A failed import must leave the profile as it
// was; a profile that was imported must write in its model's layout.
#include "core/projector/ProfileImport.h"
#include "core/projector/QxfImport.h"

#include "ProfileFuzzSupport.h"

#include <string>


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const ctl::ProfileModel model = fuzz::modelFromByte(data[0]);
    const std::span<const std::uint8_t> xml(data + 1, size - 1);

    std::string mode;
    if (data[0] & 4) {
        auto info = ctl::readQxfInfo(xml, "fuzz.qxf");
        if (info && !info->modes.empty()) mode = info->modes.front();
    }
    ctl::ProjectorProfile profile(model);
    profile.name = "before";
    const ctl::ProjectorProfile before = profile;
    auto outcome = ctl::importQxf(profile, xml, mode, "fuzz.qxf");
    if (!outcome) {
        if (!(profile == before)) fuzz::fault("a failed import changed the profile");
        return 0;
    }
    auto written = ctl::exportProfile(profile, ctl::FileDate{2015, 3, 7});
    if (!written) fuzz::fault("an imported fixture does not write in its model's layout:", written.error().message);
    return 0;
}
