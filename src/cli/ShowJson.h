// Shows of the outdoor controller as JSON text, for `show export` and `show import`:
//
//   {"file": {"deviceType": 28, "date": "2024-03-09"},
//    "unit": {"channelCount": 32, "channelNames": ["Ch-01", ...], "dimmerChannel": 0,
//             "speedChannel": 0, "lampChannel": 0, "cyanChannel": 0, "magentaChannel": 0,
//             "yellowChannel": 0, "lampOnValue": 255, "lampOffValue": 0},
//    "scenes": [{"number": 1, "name": "Scene-001", "values": [0, 255, ...]}],
//    "sequences": [{"number": 1, "name": "...", "minutes": 0, "seconds": 5,
//                   "dimmerOverride": 0, "speedOverride": 255, "steps": [1, 2]}],
//    "timePrograms": [{"number": 1, "name": "...", "hour": 19, "minute": 30, "second": 0,
//                      "event": "scene", "target": 4}],
//    "dayPrograms": [{"number": 1, "name": "...", "slots": [1, 0, ...]}],
//    "weekPrograms": [{"number": 1, "name": "...", "days": [1, 1, 1, 1, 1, 2, 2]}],
//    "monthPrograms": [{"number": 1, "name": "...", "days": [...31]}],
//    "specialPrograms": [{"number": 1, "name": "...", "day": 25, "month": 12, "dayProgram": 3}],
//    "raw": [{"offset": 17421, "bytes": "4b00ff"}]}
//
// A show is described as it differs from a new show of the same date and device type.
// A record is listed when any of its bytes differs from a new show's. Its fields are
// what the controller reads (a minute above 59 reads as 0, an event code above 3 as lamp
// off); the step time's seconds are as stored (0:00, which plays as 0:01, stays 0:00).
// Names lose the spaces and NUL bytes that pad them; scene values lose their trailing
// zeros. Numbers are 1-based and 0 means none (an empty slot, no day program). "target"
// keeps the stored scene or sequence number even for lamp events.
//
// "raw" holds every byte that the fields do not give back: the header beyond the date,
// the spare bytes of each page, the pages outside the areas, unused record bytes, names
// of channels above the channel count, and values the controller reads otherwise. So
// export and import give back every byte of a show. Importing starts from the new show,
// copies the raw runs in, then writes each field that says something other than what
// the bytes under it read as: a field changed by hand replaces the raw bytes under it.
#pragma once

#include "cli/JsonFields.h"
#include "core/common/Result.h"
#include "core/events/ShowImage.h"

namespace ctl::cli {

// The image must be a show (kind 10, device type 25, 27 or 28).
json showToJson(const ShowImage& image);

// The image a JSON text describes, all or nothing; the error names the field at fault.
Result<ShowImage> showFromJson(const json& document);

} // namespace ctl::cli
