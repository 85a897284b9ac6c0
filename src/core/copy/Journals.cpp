/*
 * Turns the journals of interrupted reads and copies into indented JSON text and back. Both
 * encoders stamp a format string and the shared version, and store the controller's identity
 * through identityJson; the copy journal also carries byte vectors as hex. Both decoders run
 * inside decode, which checks the stamp first and turns a thrown exception into an error result,
 * so the field readers simply throw. Encoder and decoder must agree on every key, since each is
 * looked up with at(), which throws when it is missing. No file is opened here; text comes in and
 * goes out.
 */
#include "core/copy/Journals.h"

#include <nlohmann/json.hpp>

namespace ctl {
namespace {

using nlohmann::json;

// Written by both encoders and matched exactly by decode, so raising it makes the existing
// journals of either kind undecodable.
constexpr int kJournalVersion = 1;

// High half first: 0xA7 gives "a7". The digits are lowercase because bytesOfHex accepts no
// uppercase.
std::string hexOf(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text.push_back(kHex[b >> 4]);
        text.push_back(kHex[b & 15]);
    }
    return text;
}

// Inverse of hexOf. An odd length or a character outside 0-9 and a-f yields nullopt, with no
// partial result; an empty text yields an empty vector, so an empty buffer survives the round
// trip.
std::optional<std::vector<std::uint8_t>> bytesOfHex(const std::string& text) {
    if (text.size() % 2 != 0) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // The shift binds tighter than the or: for "a7" this is 10 * 16 + 7 = 167.
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
}

// The keys are the ones identityOf reads back. Each date goes in as an array of three strings in
// year, month, day order; bytesRead is not stored.
json identityJson(const Identity& id) {
    return {{"layoutMarker", id.gIdentFormat},
            {"deviceType", id.gDeviceType},
            {"serialNumber", id.gSerialNumber},
            {"manufacturer", id.gManufacturerCode},
            {"softwareVersion", id.softwareVersion},
            {"productionDate", {id.gProdYear, id.gProdMonth, id.gProdDay}},
            {"releaseDate", {id.gReleaseYear, id.gReleaseMonth, id.gReleaseDay}},
            {"loaderCode", id.gLoaderCode},
            {"bootVersion", id.gBootVersion},
            {"softwareState", id.gSoftwareState}};
}

Identity identityOf(const json& j) {
    Identity id;
    id.gIdentFormat = j.at("layoutMarker").get<std::uint8_t>();
    id.gDeviceType = j.at("deviceType").get<std::int32_t>();
    id.gSerialNumber = j.at("serialNumber").get<std::uint32_t>();
    id.gManufacturerCode = j.at("manufacturer").get<std::uint8_t>();
    id.softwareVersion = j.at("softwareVersion").get<std::string>();
    const auto produced = j.at("productionDate").get<std::vector<std::string>>();
    const auto released = j.at("releaseDate").get<std::vector<std::string>>();
    // The vector conversion accepts any length, so the count is checked before the indexing below.
    if (produced.size() != 3 || released.size() != 3) throw std::invalid_argument("a date is not year, month, day");
    id.gProdYear = produced[0], id.gProdMonth = produced[1], id.gProdDay = produced[2];
    id.gReleaseYear = released[0], id.gReleaseMonth = released[1], id.gReleaseDay = released[2];
    id.gLoaderCode = j.at("loaderCode").get<std::uint8_t>();
    id.gBootVersion = j.at("bootVersion").get<std::uint8_t>();
    id.gSoftwareState = j.at("softwareState").get<std::uint8_t>();
    // Not in the journal; set as though the whole identity block had been read.
    id.bytesRead = kIdentityBlockSize;
    return id;
}

// Parses `text` as a journal of `format` and hands the object to `read`; every fault
// (not JSON, a field missing or of the wrong type) becomes one error naming the file.
template <typename T, typename F>
Result<T> decode(std::string_view text, const std::string& name, const char* format, F read) {
    try {
        const json j = json::parse(text);
        // Checked before any other field, so a copy journal given to the read decoder is refused
        // for its kind, not for whichever key it lacks first.
        if (j.at("format").get<std::string>() != format) throw std::invalid_argument("it is not a journal of this kind");
        if (j.at("version").get<int>() != kJournalVersion) throw std::invalid_argument("its version is unknown");
        return read(j);
    } catch (const std::exception& e) {
        return makeError(name + ": " + e.what());
    }
}

} // namespace

std::string encodeReadJournal(const ReadJournal& r) {
    json j{{"format", "controller read journal"},
           {"version", kJournalVersion},
           {"group", std::string(groupCliName(r.group))},
           {"item", r.item ? json(*r.item) : json(nullptr)},
           {"itemStepsMinusOne", r.itemStepsMinusOne},
           {"comment", r.comment},
           {"job", r.job},
           {"restart", {{"phase", r.restart.phase}, {"offset", r.restart.offset}}},
           {"bytes", r.bytes},
           {"total", r.total},
           {"sent", r.sent},
           {"sha256", r.sha256},
           {"identity", identityJson(r.identity)}};
    // nlohmann's default object keeps its keys sorted, so the text does not follow the order
    // above; the decoder goes by key.
    return j.dump(2) + "\n";
}

Result<ReadJournal> decodeReadJournal(std::string_view text, const std::string& name) {
    return decode<ReadJournal>(text, name, "controller read journal", [](const json& j) {
        ReadJournal r;
        // The group is kept as its command-line name, not as an enum number, so a changed name
        // makes older journals fail here.
        const auto group = groupFromCliName(j.at("group").get<std::string>());
        if (!group) throw std::invalid_argument("its group is unknown");
        r.group = *group;
        // null stands for all items; the key itself must still be present, because at() throws
        // without it.
        if (!j.at("item").is_null()) r.item = j.at("item").get<int>();
        r.itemStepsMinusOne = j.at("itemStepsMinusOne").get<int>();
        r.comment = j.at("comment").get<std::vector<std::string>>();
        r.job = j.at("job").get<std::string>();
        r.restart = {j.at("restart").at("phase").get<std::size_t>(), j.at("restart").at("offset").get<std::uint32_t>()};
        r.bytes = j.at("bytes").get<std::uint64_t>();
        r.total = j.at("total").get<std::uint64_t>();
        r.sent = j.at("sent").get<std::uint64_t>();
        r.sha256 = j.at("sha256").get<std::string>();
        r.identity = identityOf(j.at("identity"));
        return r;
    });
}

std::string encodeCopyJournal(const CopyJournal& c) {
    // Starts as an array so that a copy with no index writes stores [] and not null.
    json writes = json::array();
    for (const auto& w : c.bufferWrites) writes.push_back({{"step", w.step}, {"address", w.address}, {"bytes", hexOf(w.bytes)}});
    json j{{"format", "controller copy journal"},
           {"version", kJournalVersion},
           {"inputSha256", c.inputSha256},
           {"inputName", c.inputName},
           {"kind", c.kind},
           {"fileDeviceType", c.fileDeviceType},
           {"place", c.place},
           {"element", c.element},
           {"nameSlot", c.nameSlot},
           {"verify", c.verify},
           {"restart", {{"step", c.restart.step}, {"offset", c.restart.offset}}},
           {"sortStarted", c.sortStarted},
           {"bytes", c.bytes},
           {"total", c.total},
           {"sent", c.sent},
           {"buffer", hexOf(c.buffer)},
           {"bufferWrites", writes},
           {"identity", identityJson(c.identity)}};
    return j.dump(2) + "\n";
}

Result<CopyJournal> decodeCopyJournal(std::string_view text, const std::string& name) {
    return decode<CopyJournal>(text, name, "controller copy journal", [](const json& j) {
        CopyJournal c;
        c.inputSha256 = j.at("inputSha256").get<std::string>();
        c.inputName = j.at("inputName").get<std::string>();
        c.kind = j.at("kind").get<std::uint8_t>();
        c.fileDeviceType = j.at("fileDeviceType").get<int>();
        c.place = j.at("place").get<int>();
        c.element = j.at("element").get<int>();
        c.nameSlot = j.at("nameSlot").get<int>();
        c.verify = j.at("verify").get<bool>();
        c.restart = {j.at("restart").at("step").get<std::size_t>(), j.at("restart").at("offset").get<std::uint32_t>()};
        c.sortStarted = j.at("sortStarted").get<bool>();
        c.bytes = j.at("bytes").get<std::uint64_t>();
        c.total = j.at("total").get<std::uint64_t>();
        c.sent = j.at("sent").get<std::uint64_t>();
        auto buffer = bytesOfHex(j.at("buffer").get<std::string>());
        // Bad hex rejects the whole journal; leaving c.buffer empty instead would look like a copy
        // whose buffer really was empty.
        if (!buffer) throw std::invalid_argument("its transfer buffer is not hexadecimal");
        c.buffer = std::move(*buffer);
        for (const json& w : j.at("bufferWrites")) {
            auto bytes = bytesOfHex(w.at("bytes").get<std::string>());
            if (!bytes) throw std::invalid_argument("a written page is not hexadecimal");
            // The values follow the field order of BufferWrite: step, address, bytes. The writes
            // keep their stored order.
            c.bufferWrites.push_back({w.at("step").get<std::size_t>(), w.at("address").get<std::uint32_t>(), std::move(*bytes)});
        }
        c.identity = identityOf(j.at("identity"));
        return c;
    });
}

// Suffixes go after the full name, extension included, so targets a.x and a.y get separate partial
// files.
std::string partialPathOf(const std::string& target) { return target + ".partial"; }
std::string readJournalPathOf(const std::string& target) { return target + ".partial.json"; }

} // namespace ctl
