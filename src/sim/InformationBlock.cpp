#include "sim/InformationBlock.h"

namespace ctl::sim {
namespace {

class InformationRead final : public CommandSession {
public:
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t byte) override {
        // An unexpected byte, or a clock byte after the 254th, gets no answer and leaves the index
        // where it is.
        if (byte != kCmdInformation || index_ >= kInformationBlockBytes) return std::nullopt;
        return context.eeprom()[index_++];
    }

private:
    std::size_t index_ = 0;
};

} // namespace

InformationBlock buildInformationBlock(const ControllerOptions& options) {
    InformationBlock block{};
    // Wraps modulo 256: i = 37 gives 262, stored as 6.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 7 + 3);
    block[0] = static_cast<std::uint8_t>(options.deviceType);
    block[1] = options.versionMajor;
    block[2] = options.versionMinor;
    for (int i = 0; i < 4; ++i) block[3 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(options.serialNumber >> (8 * i));
    return block;
}

SessionFactory informationRead() { return sessionOf<InformationRead>(); }

} // namespace ctl::sim
