// Show JSON writer (`show export`): any show gives a text whose import is the very same
// show. The input is laid over a new show from a place its first two bytes choose
// (repeated over 8 kB, enough for several records of any area), with the kind and a
// device type that make it a show.
#include "cli/JsonLayout.h"
#include "cli/ShowJson.h"
#include "core/events/ShowFile.h"

#include <cstdlib>

using namespace ctl;
using namespace ctl::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    static const ShowImage fresh = [] {
        ShowImage image;
        ShowModel model;
        newShow(image, model, FileDate{2024, 3, 9});
        return image;
    }();
    ShowImage show = fresh;
    const std::size_t start = (data[0] | (std::size_t{data[1]} << 8)) * 16 % kShowImageSize;
    const std::span<const std::uint8_t> payload(data + 2, size - 2);
    for (std::size_t i = 0; i < 8192 && start + i < kShowImageSize; ++i)
        show.bytes[start + i] = payload[i % payload.size()];
    show.bytes[16] = kShowFileKind;
    if (!isAcceptedShowType(show.bytes[16], show.bytes[17])) show.bytes[17] = kNewShowDeviceType;

    auto back = showFromJson(json::parse(jsonLayoutText(showToJson(show))));
    if (!back || back->bytes != show.bytes) std::abort();
    return 0;
}
