#include "cli/ShowJson.h"

#include "cli/ShowJsonRaw.h"
#include "cli/ShowJsonRecords.h"
#include "core/events/ShowFile.h"

#include <cstdio>
#include <functional>
#include <set>

namespace ctl::cli {
namespace {

constexpr std::size_t kDeviceTypeOffset = 17;
constexpr std::size_t kDateOffset = 20;
constexpr const char* kRawKey = "raw";

// ---- the file fields: device type and date -----------------------------------------

struct FileFields {
    int deviceType = kNewShowDeviceType;
    FileDate date;
};

// The date as the header holds it, each part that names no date read as its first value.
FileDate dateOf(const ShowImage& image) {
    const std::uint8_t year = image.bytes[kDateOffset];
    const std::uint8_t month = image.bytes[kDateOffset + 1];
    const std::uint8_t day = image.bytes[kDateOffset + 2];
    return {2000 + (year <= 99 ? year : 0), month >= 1 && month <= 12 ? month : 1, day >= 1 && day <= 31 ? day : 1};
}

std::string dateText(const FileDate& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

FileDate parseDate(const std::string& text, const std::string& field) {
    FileDate date;
    char tail = 0;
    // The trailing %c catches leftover text: sscanf returns 3 for "2024-03-09" but 4 for
    // "2024-03-09x", which is refused. Each part is then checked against its own range.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &date.year, &date.month, &date.day, &tail) != 3 ||
        date.year < 2000 || date.year > 2099 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31)
        fail(field, "\"" + text + "\" is not a date YYYY-MM-DD between 2000 and 2099");
    return date;
}

ShowImage newShowImage(const FileFields& f) {
    // An export and its import (and a batch of shows of one date) start from the same new
    // show: the last one is kept rather than built again.
    static thread_local FileDate lastDate{0, 0, 0};
    static thread_local ShowImage last;
    if (!(lastDate == f.date)) {
        ShowModel model;
        newShow(last, model, f.date);
        lastDate = f.date;
    }
    ShowImage image = last;
    image.bytes[kDeviceTypeOffset] = static_cast<std::uint8_t>(f.deviceType);
    return image;
}

FileFields readFileFields(ObjectFields& top) {
    if (!top.has("file")) fail("file", "missing");
    ObjectFields file(top.at("file"), "file");
    if (!file.has("deviceType")) fail(file.field("deviceType"), "missing");
    FileFields f;
    f.deviceType = file.integer("deviceType", 0, 255);
    if (!isAcceptedShowType(kShowFileKind, static_cast<std::uint8_t>(f.deviceType)))
        fail(file.field("deviceType"), std::to_string(f.deviceType) + " is none of 25, 27, 28");
    if (!file.has("date")) fail(file.field("date"), "missing");
    f.date = parseDate(file.text("date"), file.field("date"));
    file.refuseUnread("show", {});
    return f;
}

void writeFileFields(const FileFields& f, ShowImage& image) {
    if (f.deviceType != image.bytes[kDeviceTypeOffset])
        image.bytes[kDeviceTypeOffset] = static_cast<std::uint8_t>(f.deviceType);
    if (!(f.date == dateOf(image))) {
        image.bytes[kDateOffset] = static_cast<std::uint8_t>(f.date.year - 2000);
        image.bytes[kDateOffset + 1] = static_cast<std::uint8_t>(f.date.month);
        image.bytes[kDateOffset + 2] = static_cast<std::uint8_t>(f.date.day);
    }
}

// ---- the records ---------------------------------------------------------------------

void writeRecord(const ShowRecordKind& kind, int index, ObjectFields& given, ShowImage& image) {
    const auto place = kind.place(index);
    auto bytes = recordBytes(image, place);
    kind.write(given, bytes);
    putRecordBytes(image, place, bytes);
}

// Walks a list of numbered records, refusing numbers out of range or listed twice.
void eachRecord(ObjectFields& top, const ShowRecordKind& kind, const std::function<void(ObjectFields&, int)>& apply) {
    const json& list = top.array(kind.key);
    std::set<int> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        ObjectFields o(list[i], indexed(kind.key, i + 1));
        if (!o.has("number")) fail(o.field("number"), "missing");
        const int number = o.integer("number", 1, kind.count);
        if (!seen.insert(number).second) fail(o.field("number"), std::to_string(number) + " is listed twice");
        apply(o, number - 1);
    }
}

// Every record the document lists, written into the image.
void writeRecords(ObjectFields& top, ShowImage& image) {
    for (const ShowRecordKind& kind : showRecordKinds()) {
        if (!top.has(kind.key)) continue;
        if (!kind.numbered) {
            ObjectFields given(top.at(kind.key), kind.key);
            writeRecord(kind, 0, given, image);
            continue;
        }
        eachRecord(top, kind, [&](ObjectFields& given, int index) { writeRecord(kind, index, given, image); });
    }
}

// The image of `fields` (an export's records) over `base` with the bytes of `image` in
// `runs`: what an import of the text gives.
ShowImage importedImage(const json& fields, const ShowImage& base, const ShowImage& image, const ByteRuns& runs) {
    ShowImage built = base;
    copyRuns(image, runs, built);
    ObjectFields top(fields, "", "show");
    writeRecords(top, built);
    return built;
}

// The runs the raw list must hold so that the import gives back `image`: first the bytes
// the fields do not write as they are; then, for a record whose fields rewrite some of
// those bytes anyway (a name padded with NUL bytes, written back with spaces), every byte
// of the record that differs from the new show, so that its fields read as given and
// are not written at all.
ByteRuns rawRuns(const ShowImage& image, const ShowImage& base, const json& fields) {
    ShowImage built = importedImage(fields, base, image, {});
    ByteRuns runs = differingRuns(built, image);
    built = importedImage(fields, base, image, runs);
    if (built.bytes == image.bytes) return runs;

    ByteRuns records;
    for (const ShowRecordKind& kind : showRecordKinds()) {
        for (int index = 0; index < kind.count; ++index) {
            const auto place = kind.place(index);
            if (recordBytes(built, place) == recordBytes(image, place)) continue;
            for (std::size_t o : recordOffsets(place))
                if (base.bytes[o] != image.bytes[o]) records.emplace_back(o, o + 1);
        }
    }
    runs = unitedRuns(runs, records);
    built = importedImage(fields, base, image, runs);
    // Every byte that differs from the new show: the fields then read as given.
    if (built.bytes != image.bytes) runs = differingRuns(base, image);
    return runs;
}

ShowImage readShow(const json& document) {
    ObjectFields top(document, "", "show");
    const FileFields file = readFileFields(top);
    ShowImage image = newShowImage(file);
    copyRawRuns(top, kRawKey, image);
    writeFileFields(file, image);
    writeRecords(top, image);
    top.refuseUnread("show", {});
    return image;
}

} // namespace

json showToJson(const ShowImage& image) {
    const FileFields file{image.bytes[kDeviceTypeOffset], dateOf(image)};
    const ShowImage base = newShowImage(file);
    json j{{"file", {{"deviceType", file.deviceType}, {"date", dateText(file.date)}}}};
    for (const ShowRecordKind& kind : showRecordKinds()) {
        if (!kind.numbered) {
            j[kind.key] = kind.fields(recordBytes(image, kind.place(0)));
            continue;
        }
        json list = json::array();
        for (int index = 0; index < kind.count; ++index) {
            const auto place = kind.place(index);
            const auto bytes = recordBytes(image, place);
            if (bytes == recordBytes(base, place)) continue;
            json record{{"number", index + 1}};
            const json fields = kind.fields(bytes);
            for (const auto& [key, value] : fields.items()) record[key] = value;
            list.push_back(std::move(record));
        }
        j[kind.key] = std::move(list);
    }
    j[kRawKey] = rawRunsJson(image, rawRuns(image, base, j));
    return j;
}

// A FieldError brings the message made by the reading helpers, a library exception its own text;
// other exception types pass through to the caller.
Result<ShowImage> showFromJson(const json& document) {
    try {
        return readShow(document);
    } catch (const FieldError& e) {
        return makeError(e.message);
    } catch (const nlohmann::json::exception& e) {
        // A field of an unexpected type that a typed read did not catch.
        return makeError(e.what());
    }
}

} // namespace ctl::cli
