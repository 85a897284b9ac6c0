// The family tables, one source file each; reached through familyLayout().
#pragma once

#include "core/formats/MemoryMap.h"

#include <array>
#include <vector>

namespace ctl {

const FamilyLayout& digi32ULayout();
const FamilyLayout& digi64ULayout();
const FamilyLayout& qz1Layout();
const FamilyLayout& halcyra8Layout();
const FamilyLayout& dorvik12Layout();
const FamilyLayout& kvLayout();

// Records of the linear 256 KiB families (Halcyra 8, Dorvik 12): 12 record blocks of
// 8192 bytes and 20 bytes after them from 20000, and 2 bytes per record at 3A000.
namespace linear_records {
inline constexpr int kCount = 12;
inline constexpr std::array kAll = {memory_map::bytes(0x20000, 12 * 8192 + 20), memory_map::bytes(0x3A000, 24)};
inline std::vector<PayloadPart> one(int n) {
    const auto i = static_cast<std::uint32_t>(n - 1);
    return {memory_map::bytes(0x20000 + 8192 * i, 8192), memory_map::bytes(0x3A000 + 2 * i, 2)};
}
} // namespace linear_records

} // namespace ctl
