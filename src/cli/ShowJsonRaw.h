// The bytes of a show that its fields do not give back, as runs of hexadecimal text:
//
//   "raw": [{"offset": 17421, "bytes": "4b00ff"}, ...]
//
// An offset is a file offset; each run is copied into the image before the fields are
// written, so a field given otherwise than it reads replaces the bytes under it.
#pragma once

#include "cli/JsonFields.h"
#include "core/events/ShowImage.h"

#include <utility>
#include <vector>

namespace ctl::cli {

// Runs of file offsets [first, end), in order, apart from each other.
using ByteRuns = std::vector<std::pair<std::size_t, std::size_t>>;

// Where the two images differ.
ByteRuns differingRuns(const ShowImage& a, const ShowImage& b);
// The offsets of either list, as one list.
ByteRuns unitedRuns(const ByteRuns& a, const ByteRuns& b);
// Copies the bytes of `from` at the runs into `to`.
void copyRuns(const ShowImage& from, const ByteRuns& runs, ShowImage& to);

// The bytes of `image` at the runs, as the document's list.
json rawRunsJson(const ShowImage& image, const ByteRuns& runs);

// Copies the runs of the list `key` of `top` (when there is one) into `image`. A run
// that leaves the image, holds no hexadecimal bytes or changes the kind byte (a show
// is kind 10) is refused, naming the run.
void copyRawRuns(ObjectFields& top, const char* key, ShowImage& image);

} // namespace ctl::cli
