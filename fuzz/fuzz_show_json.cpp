// Show JSON reader (`show import`): any text either is refused with an error or gives
// an image whose JSON text reads back to the very same image.
#include "cli/ShowJson.h"

#include <cstdlib>

using namespace ctl;
using namespace ctl::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    json document;
    try {
        document = json::parse(data, data + size);
    } catch (const nlohmann::json::exception&) {
        return 0;
    }
    auto image = showFromJson(document);
    if (!image) return 0;
    auto again = showFromJson(showToJson(*image));
    if (!again || again->bytes != image->bytes) std::abort();
    return 0;
}
