// The controllers' display character set: Windows-1250 bytes, except that codes 0..6
// are the accented capitals Á É Ó Ü Ö Ú and é; the other accented letters the display
// lacks are folded to their plain letters when written. Names the controllers keep
// (units, shapes, programs, ...) and the profile texts of the digi layouts use it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace ctl {

// One Windows-1250 byte as the display stores it, and back.
std::uint8_t toDisplayByte(std::uint8_t cp1250);
std::uint8_t fromDisplayByte(std::uint8_t stored);

// Stored display bytes as UTF-8; trailing spaces stay part of the text.
std::string decodeDisplayText(std::span<const std::uint8_t> stored);

} // namespace ctl
