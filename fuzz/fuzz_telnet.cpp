// The Telnet/RFC 2217 stream parser reads whatever a network peer sends. Any input must
// parse without fault, and the events must not depend on how the stream is split.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ports/Rfc2217Protocol.h"

namespace {

struct Flat {
    int kind;
    std::uint8_t byte;
    std::uint8_t option;
    std::vector<std::uint8_t> payload;
    bool operator==(const Flat&) const = default;
};

std::vector<Flat> parse(const std::uint8_t* data, std::size_t size, std::size_t piece) {
    ctl::rfc2217::TelnetParser parser;
    std::vector<Flat> events;
    for (std::size_t at = 0; at < size; at += piece) {
        const std::size_t n = size - at < piece ? size - at : piece;
        parser.feed(std::span<const std::uint8_t>(data + at, n), [&](const ctl::rfc2217::TelnetEvent& e) {
            events.push_back({static_cast<int>(e.kind), e.byte, e.option, e.payload});
        });
    }
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 7;
    if (parse(data + 1, size - 1, size) != parse(data + 1, size - 1, piece)) std::abort();
    return 0;
}
