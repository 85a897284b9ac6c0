// SHA-256 (FIPS 180-4), for the journals of interrupted transfers: the fingerprint of a
// kept partial file and of the input of a copy, so that a resumed run never goes on
// from bytes that changed in between.
//
//   Sha256 hash;
//   hash.update(bytes);
//   const std::string hex = hash.hexDigest(); // 64 lower-case hex digits
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace ctl {

class Sha256 {
public:
    Sha256();
    void update(std::span<const std::uint8_t> bytes);
    // The digest of everything given so far; the object is done afterwards.
    std::array<std::uint8_t, 32> digest();
    std::string hexDigest();

private:
    void block(const std::uint8_t* data);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> pending_{};
    std::size_t pendingBytes_ = 0;
    std::uint64_t totalBytes_ = 0;
};

// The hex digest of `bytes` at once.
std::string sha256Hex(std::span<const std::uint8_t> bytes);

} // namespace ctl
