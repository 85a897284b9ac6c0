// The bytes of a show that its fields do not give back, as runs of hexadecimal text:
//
//   "raw": [{"offset": 17421, "bytes": "4b00ff"}, ...]
//
// An offset is a file offset; each run is copied into the image before the fields are
// written, so a field given otherwise than it reads replaces the bytes under it.
#pragma once

#include "cli/JsonFields.h"
#include "core/events/ShowImage.h"

#include <vector>

namespace ctl::cli {

// The runs of `image` at the offsets marked in `mask`, adjacent offsets joined.
json rawRunsJson(const ShowImage& image, const std::vector<std::uint8_t>& mask);

// Copies the runs of the list `key` of `top` (when there is one) into `image`. A run
// that leaves the image, holds no hexadecimal bytes or changes the kind byte (a show
// is kind 10) is refused, naming the run.
void copyRawRuns(ObjectFields& top, const char* key, ShowImage& image);

} // namespace ctl::cli
