// Every profile reader under every editor model. The first byte picks the model (low
// two bits) and the interface language (next three bits); the rest is the file. A failed
// import must leave the profile as it was; a file that is read must write in the model's
// layout, read back, and settle to the same bytes.
#include "core/projector/ProfileImport.h"
#include "core/projector/ProfileListing.h"
#include "core/projector/ProfileSummary.h"

#include "ProfileFuzzSupport.h"

#include <string>

namespace {

constexpr ctl::FileDate kDate{2015, 3, 7};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const ctl::ProfileModel model = fuzz::modelFromByte(data[0]);
    const auto language = static_cast<ctl::Language>(1 + ((data[0] >> 2) & 7) % 5);
    const std::span<const std::uint8_t> file(data + 1, size - 1);

    (void)ctl::summarizeProfileFile(file);

    ctl::ProjectorProfile profile(model);
    const ctl::ProjectorProfile before = profile;
    auto outcome = ctl::importProfile(profile, file, {"fuzz.bin", language});
    if (!outcome || outcome->status != ctl::ImportStatus::Imported) {
        if (!(profile == before)) fuzz::fault("a failed or unrecognised import changed the profile");
        return 0;
    }
    (void)ctl::exportListing(profile);

    // The first round may still drop what the layout does not carry (the name of a
    // percent channel's first entry in the digi 32U layout reads back from slot 0); from
    // the second round on, writing what was read must give the same bytes.
    std::vector<std::uint8_t> previous;
    for (int round = 0; round < 3; ++round) {
        auto written = ctl::exportProfile(profile, kDate);
        if (!written) fuzz::fault("a profile read from a file does not write in its model's layout:", written.error().message);
        if (round == 2 && written->bytes != previous) fuzz::fault("write, read, write is not stable");
        previous = written->bytes;
        profile = ctl::ProjectorProfile(model);
        auto reread = ctl::importProfile(profile, previous, {"fuzz.bin", language});
        if (!reread || reread->status != ctl::ImportStatus::Imported) fuzz::fault("a written file does not read back");
    }
    return 0;
}
