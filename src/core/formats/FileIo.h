// File reading and writing for the file formats: the one reader and the one writer
// of the tool, and the form of a format error.
#pragma once

#include "core/common/Result.h"
#include "core/files/FileReader.h"
#include "core/files/FileReplacer.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ctl {

// "<file>" at offset <offset>: <problem>. The form of every format error.
Error fileFormatError(std::string_view fileName, std::size_t offset, std::string_view problem);

} // namespace ctl
