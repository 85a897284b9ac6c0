#include "core/projector/QxfImport.h"

#include "core/common/DisplayCharset.h"

#include "core/common/Cp1250.h"
#include "core/projector/ProfileTextCoding.h"
#include "core/formats/FileIo.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>

namespace ctl {
namespace {

struct QxfCapability {
    int min = 0;
    int max = 0;
    std::string name;
};

struct QxfChannel {
    std::string name;
    std::string group;   // "Intensity", "Pan", "Shutter", ...
    int byte = 0;        // 0 coarse, 1 fine
    bool hasColour = false;
    std::string preset;  // "PositionPanFine", "IntensityMasterDimmer", ...
    std::vector<QxfCapability> capabilities;
};

struct QxfMode {
    std::string name;
    std::vector<std::string> channels;  // in the order of their numbers
};

struct QxfFixture {
    std::string manufacturer;
    std::string model;
    std::vector<QxfChannel> channels;
    std::vector<QxfMode> modes;
};

// XML text with its line breaks and runs of blanks folded into single spaces.
std::string cleanText(std::string_view text) {
    std::string out;
    for (char c : text) {
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool containsNoCase(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) return false;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i)
        if (equalsNoCase(text.substr(i, word.size()), word)) return true;
    return false;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

Result<QxfFixture> parseFixture(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    pugi::xml_document doc;
    // No entity expansion beyond the predefined ones: the parser never fetches anything.
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default);
    if (!parsed)
        return makeError(quoted(fileName) + " is not valid XML: " + parsed.description() + " at offset " +
                         std::to_string(parsed.offset));
    const pugi::xml_node root = doc.child("FixtureDefinition");
    if (!root) return makeError(quoted(fileName) + " is not a fixture definition (no FixtureDefinition element)");

    QxfFixture fixture;
    fixture.manufacturer = cleanText(root.child("Manufacturer").text().get());
    fixture.model = cleanText(root.child("Model").text().get());
    for (pugi::xml_node node : root.children("Channel")) {
        QxfChannel channel;
        channel.name = cleanText(node.attribute("Name").value());
        channel.preset = node.attribute("Preset").value();
        channel.group = cleanText(node.child("Group").text().get());
        channel.byte = node.child("Group").attribute("Byte").as_int(0);
        channel.hasColour = static_cast<bool>(node.child("Colour"));
        for (pugi::xml_node cap : node.children("Capability")) {
            QxfCapability capability;
            capability.min = cap.attribute("Min").as_int(-1);
            capability.max = cap.attribute("Max").as_int(-1);
            capability.name = cleanText(cap.text().get());
            if (capability.name.empty()) capability.name = cap.attribute("Preset").value();
            channel.capabilities.push_back(std::move(capability));
        }
        fixture.channels.push_back(std::move(channel));
    }
    for (pugi::xml_node node : root.children("Mode")) {
        QxfMode mode;
        mode.name = cleanText(node.attribute("Name").value());
        std::vector<std::pair<int, std::string>> numbered;
        for (pugi::xml_node ch : node.children("Channel"))
            numbered.emplace_back(ch.attribute("Number").as_int(static_cast<int>(numbered.size())),
                                  cleanText(ch.text().get()));
        std::stable_sort(numbered.begin(), numbered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [number, name] : numbered) mode.channels.push_back(std::move(name));
        fixture.modes.push_back(std::move(mode));
    }
    return fixture;
}

SpecialRole roleOf(const QxfChannel& c) {
    const std::string_view p = c.preset;
    if (p == "IntensityMasterDimmer" || p == "IntensityDimmer") return SpecialRole::Dimmer;
    if (p == "PositionPan") return SpecialRole::Pan;
    if (p == "PositionPanFine") return SpecialRole::PanFine;
    if (p == "PositionTilt") return SpecialRole::Tilt;
    if (p == "PositionTiltFine") return SpecialRole::TiltFine;
    if (startsWith(p, "Shutter")) return SpecialRole::Blackout;
    if (!p.empty()) return SpecialRole::None;
    const bool fine = c.byte == 1;
    if (equalsNoCase(c.group, "Intensity") && !c.hasColour && !fine) return SpecialRole::Dimmer;
    if (equalsNoCase(c.group, "Pan")) return fine ? SpecialRole::PanFine : SpecialRole::Pan;
    if (equalsNoCase(c.group, "Tilt")) return fine ? SpecialRole::TiltFine : SpecialRole::Tilt;
    if (equalsNoCase(c.group, "Shutter") && !fine) return SpecialRole::Blackout;
    return SpecialRole::None;
}

// A text as the model stores it: characters outside Windows-1250 become "?", and in the
// display character set the accented letters the display lacks are folded. A note says
// when the text changed beyond being cut to `limit`.
class TextFitter {
public:
    TextFitter(const ProjectorProfile& p, std::vector<std::string>& notes)
        : display_(p.limits().layout != ProfileLayout::Genius), notes_(notes) {}

    std::string fit(std::string_view text, std::size_t limit, const std::string& what) {
        const std::string cut = firstCharacters(text, limit);
        std::string stored;
        for (char32_t cp : utf8ToCodePoints(cut)) {
            std::uint8_t byte = '?';
            if (!codePointToCp1250(cp, byte) || byte < 0x20) byte = '?';
            if (display_) byte = fromDisplayByte(toDisplayByte(byte));
            const std::uint8_t one[1] = {byte};
            stored += cp1250ToUtf8(std::span<const std::uint8_t>(one, 1));
        }
        if (stored != cut)
            notes_.push_back(what + ": " + quoted(cut) + " holds characters the " +
                             std::string(display_ ? "controller's display" : "file") + " cannot show; stored as " +
                             quoted(stored));
        return stored;
    }

private:
    bool display_;
    std::vector<std::string>& notes_;
};

// The capabilities of one channel as its preset list; a channel without capabilities
// gets one preset 0..255.
void fillPresets(ProjectorProfile& p, int ch, const QxfChannel& source, TextFitter& text,
                 std::vector<std::string>& notes) {
    const std::string where = "channel " + std::to_string(ch) + " (" + source.name + ")";
    std::vector<QxfCapability> caps;
    for (const auto& cap : source.capabilities) {
        if (cap.min < 0 || cap.max > 255 || cap.max < cap.min) {
            notes.push_back(where + ": capability " + quoted(cap.name) + " has the range " + std::to_string(cap.min) +
                            ".." + std::to_string(cap.max) + " outside 0..255; left out");
            continue;
        }
        caps.push_back(cap);
    }
    std::stable_sort(caps.begin(), caps.end(), [](const auto& a, const auto& b) { return a.min < b.min; });

    auto& list = p.presets[ch - 1];
    const std::size_t room = list.size();
    std::size_t used = 0;
    int previousEnd = -1;
    for (std::size_t i = 0; i < caps.size(); ++i) {
        if (caps[i].max <= previousEnd) {
            notes.push_back(where + ": capability " + quoted(caps[i].name) + " overlaps the one before it; left out");
            continue;
        }
        if (used == room) {
            notes.push_back(where + ": " + std::to_string(caps.size()) + " capabilities, the " +
                            std::string(p.limits().id) + " model holds " + std::to_string(room) +
                            " presets per channel; the capabilities from " + quoted(caps[i].name) +
                            " on are left out and preset " + std::to_string(room) + " now ends at 255");
            list[room - 1].rangeTo = 255;
            break;
        }
        list[used].rangeTo = static_cast<std::uint8_t>(caps[i].max);
        list[used].name = text.fit(caps[i].name, p.limits().presetNameLength,
                                   where + " preset " + std::to_string(used + 1));
        previousEnd = caps[i].max;
        ++used;
        if (previousEnd == 255) break;
    }
}

// Shutter capabilities give the blackout's open and closed values (the lowest value
// of the first capability named so) and, where the model has one, the strobe.
void takeShutterValues(ProjectorProfile& p, int ch, const QxfChannel& c) {
    bool open = false, closed = false;
    for (const auto& cap : c.capabilities) {
        if (cap.min < 0 || cap.min > 255) continue;
        const auto value = static_cast<std::uint8_t>(cap.min);
        if (!open && containsNoCase(cap.name, "open")) {
            p.blackoutOpen = value;
            open = true;
        } else if (!closed && (containsNoCase(cap.name, "close") || containsNoCase(cap.name, "blackout"))) {
            p.blackoutClosed = value;
            closed = true;
        }
        if (p.limits().hasStrobe && p.strobeChannel == 0 && containsNoCase(cap.name, "strobe")) {
            p.strobeChannel = ch;
            p.strobeActive = value;
        }
    }
}

} // namespace

Result<QxfFixtureInfo> readQxfInfo(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    auto fixture = parseFixture(bytes, fileName);
    if (!fixture) return fixture.error();
    QxfFixtureInfo info{fixture->manufacturer, fixture->model, {}};
    for (const auto& mode : fixture->modes) info.modes.push_back(mode.name);
    return info;
}

Result<QxfImportOutcome> importQxf(ProjectorProfile& profile, std::span<const std::uint8_t> bytes,
                                   std::string_view modeName, std::string_view fileName) {
    auto fixture = parseFixture(bytes, fileName);
    if (!fixture) return fixture.error();
    if (fixture->modes.empty()) return makeError(quoted(fileName) + " defines no mode");

    const QxfMode* mode = nullptr;
    if (modeName.empty() && fixture->modes.size() == 1) mode = &fixture->modes.front();
    for (const auto& m : fixture->modes)
        if (!modeName.empty() && m.name == modeName) mode = &m;
    if (!mode) {
        std::string names;
        for (const auto& m : fixture->modes) names += (names.empty() ? "" : ", ") + quoted(m.name);
        return makeError(quoted(fileName) + (modeName.empty() ? std::string(" has several modes")
                                                              : " has no mode " + quoted(modeName)) +
                         "; its modes are " + names);
    }

    ProjectorProfile p(profile.model);
    clearProfile(p);
    const ModelLimits& lim = p.limits();
    QxfImportOutcome outcome;
    outcome.mode = mode->name;
    auto& notes = outcome.notes;
    TextFitter text(p, notes);

    p.name = text.fit(fixture->model, lim.nameLength, "name");
    if (lim.manufacturerLength > 0)
        p.manufacturer = text.fit(fixture->manufacturer, lim.manufacturerLength, "manufacturer");
    if (lim.hasComment) p.comment = {fixture->manufacturer + " " + fixture->model, "mode " + mode->name};

    const int count = static_cast<int>(mode->channels.size());
    if (count == 0) notes.push_back("mode " + quoted(mode->name) + " lists no channel; the profile has one empty channel");
    if (count > lim.maxChannels) {
        std::string dropped;
        for (int i = lim.maxChannels; i < count; ++i) dropped += (dropped.empty() ? "" : ", ") + mode->channels[i];
        notes.push_back("mode " + quoted(mode->name) + " has " + std::to_string(count) + " channels, the " +
                        std::string(lim.id) + " model holds " + std::to_string(lim.maxChannels) +
                        "; left out: " + dropped);
    }
    p.channelCount = std::clamp(count, 1, lim.maxChannels);

    for (int ch = 1; ch <= std::min(count, lim.maxChannels); ++ch) {
        const std::string& ref = mode->channels[ch - 1];
        const auto source = std::find_if(fixture->channels.begin(), fixture->channels.end(),
                                         [&](const QxfChannel& c) { return c.name == ref; });
        const std::string where = "channel " + std::to_string(ch) + " (" + ref + ")";
        p.channelNames[ch - 1] = text.fit(ref, lim.channelNameLength, where + " name");
        if (source == fixture->channels.end()) {
            notes.push_back(where + ": the fixture defines no such channel; it gets one preset 0..255");
            continue;
        }
        fillPresets(p, ch, *source, text, notes);
        const SpecialRole role = roleOf(*source);
        if (role == SpecialRole::None) continue;
        if (const int holder = channelOfRole(p, role); holder != 0) {
            notes.push_back(where + ": a second " + std::string(roleName(role, p.model)) +
                            " channel; the role stays with channel " + std::to_string(holder));
            continue;
        }
        setChannelRole(p, ch, role);
        if (role == SpecialRole::Blackout) takeShutterValues(p, ch, *source);
    }

    for (auto& note : fitProfileToModel(p)) notes.push_back(std::move(note));
    profile = std::move(p);
    return outcome;
}

namespace {
Result<std::vector<std::uint8_t>> readFixtureFile(const std::string& path) {
    auto file = readFilePrefix(path, kLargestFixtureFile);
    if (!file) return file.error();
    if (file->longer)
        return makeError(quoted(path) + " is larger than " + std::to_string(kLargestFixtureFile >> 20) +
                         " MB; no fixture definition is that large");
    return std::move(file->bytes);
}
} // namespace

Result<QxfImportOutcome> importQxfFile(ProjectorProfile& profile, const std::string& path, std::string_view mode) {
    auto bytes = readFixtureFile(path);
    if (!bytes) return bytes.error();
    return importQxf(profile, *bytes, mode, path);
}

Result<QxfFixtureInfo> readQxfInfoFile(const std::string& path) {
    auto bytes = readFixtureFile(path);
    if (!bytes) return bytes.error();
    return readQxfInfo(*bytes, path);
}

} // namespace ctl
