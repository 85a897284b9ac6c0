/*
 * Works on the raw bytes of one time program record: name from byte 0, hour, minute and second in
 * bytes 16 to 18, event code in byte 19, index in bytes 20 and 21. The reading functions turn
 * out-of-range times into 0, while the setters clamp, so a stored hour 30 shows as 0 but an
 * entered 30 becomes 23. The event code decides what the index bytes mean, so the kind has to be
 * chosen before the item.
 */
#include "core/events/TimeProgramEditing.h"

#include "core/events/ShowRecords.h"

#include <algorithm>

namespace ctl {
namespace {

constexpr std::size_t kEventByte = 19;
constexpr std::size_t kIndexByte = 20;

// High byte first: bytes 1 and 44 give 1 * 256 + 44 = 300. The result can reach 65535, so callers
// check it against kShowSceneCount where that matters.
int storedIndex(const TimeProgramRecord& r) { return (r[kIndexByte] << 8) | r[kIndexByte + 1]; }
int belowOr0(std::uint8_t value, int limit) { return value < limit ? value : 0; }
int numberOf(int index) { return index < kShowSceneCount ? index + 1 : 1; }

} // namespace

std::string timeProgramEntry(const TimeProgramRecord& r) {
    std::string text = decodeShowName(std::span(r).first(kShowNameWidth));
    text += " - " + std::to_string(belowOr0(r[16], 24)) + ":" + std::to_string(belowOr0(r[17], 60)) + ":" +
            std::to_string(belowOr0(r[18], 60)) + " - ";
    switch (r[kEventByte]) {
    case 1: return text + "Lamp On";
    case 2: return text + "Scene " + std::to_string(numberOf(storedIndex(r)));
    case 3: return text + "Sequence " + std::to_string(numberOf(storedIndex(r)));
    default: return text + "Lamp Off";
    }
}

TimeProgramFields showTimeProgram(TimeProgramRecord& r) {
    // Changes the record itself, so a later save carries the 0; codes 0 and 1 then double as the
    // selected item of the lamp list.
    if (r[kEventByte] > 3) r[kEventByte] = 0;
    TimeProgramFields f;
    f.hour = belowOr0(r[16], 24);
    f.minute = belowOr0(r[17], 60);
    f.second = belowOr0(r[18], 60);
    switch (r[kEventByte]) {
    case 2: f.kind = EventKind::Scene; f.selectedItem = storedIndex(r); break;
    case 3: f.kind = EventKind::Sequence; f.selectedItem = storedIndex(r); break;
    default: f.kind = EventKind::Lamp; f.selectedItem = r[kEventByte]; break;
    }
    return f;
}

void setTimeProgramName(TimeProgramRecord& r, const std::string& name) {
    const auto bytes = encodeShowName(name, kShowNameWidth);
    std::copy(bytes.begin(), bytes.end(), r.begin());
}
void setHour(TimeProgramRecord& r, int hour) { r[16] = static_cast<std::uint8_t>(std::clamp(hour, 0, 23)); }
void setMinute(TimeProgramRecord& r, int minute) { r[17] = static_cast<std::uint8_t>(std::clamp(minute, 0, 59)); }
void setSecond(TimeProgramRecord& r, int second) { r[18] = static_cast<std::uint8_t>(std::clamp(second, 0, 59)); }

void chooseEventKind(TimeProgramRecord& r, EventKind kind) {
    switch (kind) {
    case EventKind::Lamp:
        // Choosing lamp again on a "Lamp On" event must not switch it off, so code 1 is kept.
        if (r[kEventByte] != 1) r[kEventByte] = 0;
        break;
    case EventKind::Scene: r[kEventByte] = 2; break;
    case EventKind::Sequence: r[kEventByte] = 3; break;
    }
}

void chooseEventItem(TimeProgramRecord& r, int item) {
    if (r[kEventByte] == 2 || r[kEventByte] == 3) {
        // An item of -1, as for no selection, is stored as index 0.
        const int index = std::clamp(item, 0, kShowSceneCount - 1);
        r[kIndexByte] = static_cast<std::uint8_t>(index >> 8);
        r[kIndexByte + 1] = static_cast<std::uint8_t>(index);
    } else {
        // The index bytes stay untouched, so going back to a scene or sequence finds the earlier
        // index again.
        r[kEventByte] = item == 1 ? 1 : 0;
    }
}

TimePreview timePreview(const TimeProgramRecord& r) {
    const int code = r[kEventByte];
    // The index check matters because showing a record does not correct a stored index that is too
    // large.
    if ((code != 2 && code != 3) || storedIndex(r) >= kShowSceneCount) return {};
    return {code == 2 ? EventKind::Scene : EventKind::Sequence, storedIndex(r)};
}

} // namespace ctl
