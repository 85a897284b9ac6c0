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
//    "specialPrograms": [{"number": 1, "name": "...", "day": 25, "month": 12, "dayProgram": 3}]}
//
// A show is described as it differs from a new show of the same date: a record is
// listed when any of its bytes differs from that of a new show, and importing starts
// from a new show and applies the listed records. Names lose their trailing spaces;
// scene values lose their trailing zeros. Numbers are 1-based and 0 means none (an
// empty slot, no day program). "target" keeps the stored scene or sequence number even
// for lamp events, which keep it in the record. Bytes the editor does not use (spare
// record and page bytes) are those of a new show.
#pragma once

#include "cli/JsonFields.h"
#include "core/common/Result.h"
#include "core/events/ShowImage.h"

namespace ctl::cli {

json showToJson(const ShowImage& image);

// The image a JSON text describes, all or nothing; the error names the field at fault.
Result<ShowImage> showFromJson(const json& document);

} // namespace ctl::cli
