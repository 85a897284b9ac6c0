/*
 * Turns an XML fixture definition into a projector profile in two stages: the text is parsed into
 * plain structs, then one mode of them is mapped onto the profile's model. The mapping walks the
 * mode's channels in order; for each it fills the presets, picks up strobe, lamp and reset, and
 * then gives a role if that role is still free. Remarks collect in one list of notes, which the
 * text fitter shares. Cut names are noted after the walk, the fitting to the model follows, and
 * only then is the caller's profile replaced.
 */
#include "core/projector/QxfImport.h"

#include "core/common/DisplayCharset.h"

#include "core/common/Cp1250.h"
#include "core/projector/ProfileTextCoding.h"
#include "core/formats/FileIo.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string_view>

namespace ctl {
namespace {

// Holds the range as read, unchecked: a missing bound arrives as -1, and the code that uses the
// range has to test it.
struct QxfCapability {
    int min = 0;
    int max = 0;
    std::string name;
    std::string preset;  // "ShutterOpen", "StrobeSlowToFast", "LampOn", ...; may be empty
};

// A channel definition, which modes refer to by name. The preset, where there is one, outranks
// group and byte when the role is chosen.
struct QxfChannel {
    std::string name;
    std::string group;   // "Intensity", "Pan", "Shutter", ...
    int byte = 0;        // 0 coarse, 1 fine
    bool hasColour = false;
    std::string preset;  // "PositionPanFine", "IntensityMasterDimmer", ...
    std::vector<QxfCapability> capabilities;
};

// Holds channel names only; importQxf looks each one up among the fixture's channels, and a name
// may lead nowhere.
struct QxfMode {
    std::string name;
    std::vector<std::string> channels;  // in the order of their numbers
};

// The channels are a pool in file order, not the layout of the device: that order comes from the
// chosen mode.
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
        // A blank at the start or after another blank is skipped, so at most one trailing space is
        // left for the end: "  Pan \n fine " gives "Pan fine".
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// substr clamps the length, so a text shorter than the prefix simply compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool equalsNoCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first, because std::equal reads as many characters from b as a
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast to unsigned char is required: tolower is undefined for a negative char,
               // which a UTF-8 byte can be.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Copies everything needed out of the XML tree, since the tree dies with this function. Only
// broken XML or a wrong root element is an error; absent elements and attributes become empty
// texts or defaults.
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
    // pugixml returns an empty handle for a missing child, and its text is "", so no test is
    // needed along the chain.
    fixture.manufacturer = cleanText(root.child("Manufacturer").text().get());
    fixture.model = cleanText(root.child("Model").text().get());
    for (pugi::xml_node node : root.children("Channel")) {
        QxfChannel channel;
        channel.name = cleanText(node.attribute("Name").value());
        // Taken as it stands, because presets are compared with fixed identifiers and not shown as
        // channel names.
        channel.preset = node.attribute("Preset").value();
        channel.group = cleanText(node.child("Group").text().get());
        channel.byte = node.child("Group").attribute("Byte").as_int(0);
        channel.hasColour = static_cast<bool>(node.child("Colour"));
        for (pugi::xml_node cap : node.children("Capability")) {
            QxfCapability capability;
            // The default of -1 lies outside 0..255, so a capability without bounds is told apart
            // from one that starts at 0 and fillPresets leaves it out.
            capability.min = cap.attribute("Min").as_int(-1);
            capability.max = cap.attribute("Max").as_int(-1);
            capability.name = cleanText(cap.text().get());
            capability.preset = cap.attribute("Preset").value();
            // A capability described only by its preset still needs a name for its entry in the
            // preset list and for the notes.
            if (capability.name.empty()) capability.name = capability.preset;
            channel.capabilities.push_back(std::move(capability));
        }
        fixture.channels.push_back(std::move(channel));
    }
    for (pugi::xml_node node : root.children("Mode")) {
        QxfMode mode;
        mode.name = cleanText(node.attribute("Name").value());
        // Pairs of channel number and name. A channel without a Number takes its position in the
        // file, counted from 0, as the size is read before the pair is added.
        std::vector<std::pair<int, std::string>> numbered;
        for (pugi::xml_node ch : node.children("Channel"))
            numbered.emplace_back(ch.attribute("Number").as_int(static_cast<int>(numbered.size())),
                                  cleanText(ch.text().get()));
        // The numbers decide the order, not the file. The sort is stable so that channels with
        // equal numbers stay in file order; gaps in the numbers close up, so 0, 2, 5 become the
        // first three channels.
        std::stable_sort(numbered.begin(), numbered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [number, name] : numbered) mode.channels.push_back(std::move(name));
        fixture.modes.push_back(std::move(mode));
    }
    return fixture;
}

// Decides by the preset first and falls back on group and byte. It looks at one channel only;
// whether the role is already taken is settled in importQxf.
SpecialRole roleOf(const QxfChannel& c) {
    const std::string_view p = c.preset;
    if (p == "IntensityMasterDimmer" || p == "IntensityDimmer") return SpecialRole::Dimmer;
    if (p == "PositionPan") return SpecialRole::Pan;
    if (p == "PositionPanFine") return SpecialRole::PanFine;
    if (p == "PositionTilt") return SpecialRole::Tilt;
    if (p == "PositionTiltFine") return SpecialRole::TiltFine;
    if (startsWith(p, "Shutter")) return SpecialRole::Blackout;
    // A preset that names none of the roles above ends the search, so the group cannot give such a
    // channel a role that its preset contradicts.
    if (!p.empty()) return SpecialRole::None;
    const bool fine = c.byte == 1;
    // An intensity channel with a colour dims one colour of a mix, not the whole fixture, so it
    // gets no dimmer role. A fine byte is refused too, as there is no fine dimmer role.
    if (equalsNoCase(c.group, "Intensity") && !c.hasColour && !fine) return SpecialRole::Dimmer;
    if (equalsNoCase(c.group, "Pan")) return fine ? SpecialRole::PanFine : SpecialRole::Pan;
    if (equalsNoCase(c.group, "Tilt")) return fine ? SpecialRole::TiltFine : SpecialRole::Tilt;
    if (equalsNoCase(c.group, "Shutter") && !fine) return SpecialRole::Blackout;
    return SpecialRole::None;
}

// What a capability does, by its preset or, without one, by the words of its name. A
// substring is no meaning: "No strobe" holds "strobe" and is the shutter open.
enum class Meaning { Other, ShutterOpen, ShutterClosed, Strobe, LampOn, LampOff, Reset };

std::vector<std::string> lowerWords(std::string_view text) {
    // Starts with one empty word that letters and digits are added to. A separator opens a new
    // word only if the current one has content, so "Strobe, slow->fast" gives strobe, slow, fast
    // with no empty words between.
    std::vector<std::string> words(1);
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    // The last word is still empty when the text ended in a separator or held no letter or digit;
    // without this an empty text would give one empty word.
    if (words.back().empty()) words.pop_back();
    return words;
}

// The order of the tests is the rule here: the first match wins, so the more specific readings
// have to stand before the general ones.
Meaning meaningOf(const QxfCapability& cap) {
    const std::string_view p = cap.preset;
    if (p == "ShutterOpen") return Meaning::ShutterOpen;
    if (p == "ShutterClose") return Meaning::ShutterClosed;
    // Prefixes cover the whole family of variants, such as "StrobeSlowToFast", under one meaning.
    if (startsWith(p, "Strobe") || startsWith(p, "Pulse") || startsWith(p, "RampUp") || startsWith(p, "RampDown"))
        return Meaning::Strobe;
    if (p == "LampOn") return Meaning::LampOn;
    if (p == "LampOff") return Meaning::LampOff;
    if (startsWith(p, "Reset")) return Meaning::Reset;

    // Reached with no preset or with one not handled above; in contrast to roleOf, an unknown
    // preset does not end the search.
    const auto words = lowerWords(cap.name);
    const auto has = [&](std::initializer_list<std::string_view> any) {
        return std::any_of(words.begin(), words.end(),
                           [&](const std::string& w) { return std::find(any.begin(), any.end(), w) != any.end(); });
    };
    // True when a word of the second list comes directly after the first word. Writing the bound
    // as i + 1 < size keeps an empty list from wrapping the unsigned size below zero.
    const auto follows = [&](std::string_view first, std::initializer_list<std::string_view> second) {
        for (std::size_t i = 0; i + 1 < words.size(); ++i)
            if (words[i] == first && std::find(second.begin(), second.end(), words[i + 1]) != second.end()) return true;
        return false;
    };
    const std::initializer_list<std::string_view> strobeWords = {"strobe", "strobo", "strobing", "pulse", "flash"};
    if (has({"lamp"}) && has({"on", "strike", "ignite", "ignition"})) return Meaning::LampOn;
    if (has({"lamp"}) && has({"off"})) return Meaning::LampOff;
    if (has({"reset"})) return Meaning::Reset;
    // Has to come before the plain strobe test: "No strobe" and "Strobe off" both contain a strobe
    // word but leave the light steady, which counts as the shutter open.
    if (follows("no", strobeWords) || follows("without", strobeWords) ||
        (has(strobeWords) && has({"off"})))
        return Meaning::ShutterOpen;
    if (has({"closed", "close", "blackout"})) return Meaning::ShutterClosed;
    // Tested before "open", so that "Open, strobe slow" reads as a strobe and its value is not
    // taken for the steady open position.
    if (has(strobeWords)) return Meaning::Strobe;
    if (has({"open"})) return Meaning::ShutterOpen;
    return Meaning::Other;
}

// Searches in file order, not by value. The pointer leads into the channel's own capabilities and
// holds only as long as the channel does; null means none matches.
const QxfCapability* firstWithMeaning(const QxfChannel& c, Meaning meaning) {
    for (const auto& cap : c.capabilities)
        if (cap.min >= 0 && cap.min <= 255 && meaningOf(cap) == meaning) return &cap;
    return nullptr;
}

// Wider than the blackout test of roleOf: it ignores the byte, and another preset does not rule
// out the group.
bool isShutter(const QxfChannel& c) { return startsWith(c.preset, "Shutter") || equalsNoCase(c.group, "Shutter"); }

std::string rangeText(const QxfCapability& cap) {
    return quoted(cap.name) + " " + std::to_string(cap.min) + ".." + std::to_string(cap.max);
}

// A text as the model stores it: characters outside Windows-1250 become "?", and in the
// display character set the accented letters the display lacks are folded. A note says
// when the text changed beyond being cut to `limit`.
class TextFitter {
public:
    // Keeps a reference to the notes, so the list must outlive the fitter. The Genius layout uses
    // the comment code and the others the display character set, which decides whether characters
    // are folded.
    TextFitter(const ProjectorProfile& p, std::vector<std::string>& notes)
        : display_(p.limits().layout != ProfileLayout::Genius), notes_(notes) {}

    // `group` gathers the names cut to `limit` into one note (see noteCuts).
    std::string fit(std::string_view text, std::size_t limit, const std::string& what, const std::string& group) {
        // Cuts first, so that characters beyond the limit cause no remark about what the display
        // can show.
        const std::string cut = firstCharacters(text, limit);
        if (cut != text) {
            // Remembers the group at its first cut, which later fixes the order of the notes.
            if (std::find(groups_.begin(), groups_.end(), group) == groups_.end()) groups_.push_back(group);
            cuts_.push_back({group, limit, std::string(text), cut});
        }
        std::string stored;
        // Each character is converted alone and becomes exactly one byte, so the stored text
        // cannot grow past the limit.
        for (char32_t cp : utf8ToCodePoints(cut)) {
            std::uint8_t byte = '?';
            // Control characters below 0x20 do have a Windows-1250 code but are replaced as well.
            if (!codePointToCp1250(cp, byte) || byte < 0x20) byte = '?';
            // The round trip through the display code yields what will be read back later, so the
            // profile already shows the folded letter.
            if (display_) byte = fromDisplayByte(toDisplayByte(byte));
            const std::uint8_t one[1] = {byte};
            stored += cp1250ToUtf8(std::span<const std::uint8_t>(one, 1));
        }
        // Compares with the cut text and not the full one; the cut itself is reported by noteCuts.
        if (stored != cut)
            notes_.push_back(what + ": " + quoted(cut) + " holds characters the " +
                             std::string(display_ ? "controller's display" : "file") + " cannot show; stored as " +
                             quoted(stored));
        return stored;
    }

    // One note per group of cut names: "channel names cut to 8 characters: "Dimmer fine"
    // -> "Dimmer f", ...", the first few of a long group and how many more.
    void noteCuts() {
        constexpr std::size_t kShown = 3;
        // Groups in the order they first came up.
        std::stable_sort(cuts_.begin(), cuts_.end(), [this](const Cut& a, const Cut& b) {
            return firstOf(a.group) < firstOf(b.group);
        });
        for (std::size_t i = 0; i < cuts_.size();) {
            std::size_t end = i;
            while (end < cuts_.size() && cuts_[end].group == cuts_[i].group) ++end;
            // The first cut's limit speaks for the whole group, which holds because callers use
            // one limit per group.
            std::string note = cuts_[i].group + " cut to " + std::to_string(cuts_[i].limit) + " characters: ";
            for (std::size_t k = i; k < end && k < i + kShown; ++k)
                note += (k == i ? "" : ", ") + quoted(cuts_[k].full) + " -> " + quoted(cuts_[k].cut);
            // With five cuts in a group, three are shown and the note ends in "and 2 more".
            if (end - i > kShown) note += " and " + std::to_string(end - i - kShown) + " more";
            notes_.push_back(std::move(note));
            i = end;
        }
        cuts_.clear();
        groups_.clear();
    }

private:
    struct Cut {
        std::string group;
        std::size_t limit;
        std::string full;
        std::string cut;
    };
    // The position of the group in order of appearance, used as the sort key. Each recorded cut
    // has its group in the list, so the search succeeds.
    std::size_t firstOf(const std::string& group) const {
        return static_cast<std::size_t>(std::find(groups_.begin(), groups_.end(), group) - groups_.begin());
    }

    bool display_;
    std::vector<std::string>& notes_;
    std::vector<Cut> cuts_;
    std::vector<std::string> groups_; // in the order of their first cut
};

// The capabilities of one channel as its preset list; a channel without capabilities
// gets one preset 0..255.
void fillPresets(ProjectorProfile& p, int ch, const QxfChannel& source, TextFitter& text,
                 std::vector<std::string>& notes) {
    // Uses the fixture's full channel name, not the fitted one, so the note can be matched to the
    // definition.
    const std::string where = "channel " + std::to_string(ch) + " (" + source.name + ")";
    std::vector<QxfCapability> caps;
    for (const auto& cap : source.capabilities) {
        // Catches missing bounds (-1) and reversed ranges too. What passes fits a byte, which the
        // cast to rangeTo below relies on.
        if (cap.min < 0 || cap.max > 255 || cap.max < cap.min) {
            notes.push_back(where + ": capability " + quoted(cap.name) + " has the range " + std::to_string(cap.min) +
                            ".." + std::to_string(cap.max) + " outside 0..255; left out");
            continue;
        }
        caps.push_back(cap);
    }
    // A preset stores only its upper end and begins after the one before it, so the capabilities
    // must be in rising order, whatever the order in the file.
    std::stable_sort(caps.begin(), caps.end(), [](const auto& a, const auto& b) { return a.min < b.min; });

    auto& list = p.presets[ch - 1];
    const std::size_t room = list.size();
    std::size_t used = 0;
    // The last value covered so far; -1 means none, which makes 0 the first value expected.
    int previousEnd = -1;
    bool leftOut = false;
    // Reads the preset's name from the list, so it must be called after that entry has been
    // filled.
    const auto noteGap = [&](int from, int to, std::size_t preset) {
        notes.push_back(where + ": the values " + std::to_string(from) + ".." + std::to_string(to) +
                        " lie in no capability; preset " + std::to_string(preset + 1) + " (" +
                        quoted(list[preset].name) + ") takes them");
    };
    for (std::size_t i = 0; i < caps.size(); ++i) {
        // Nothing of this range is left above the previous end. A partial overlap is kept and
        // loses its lower part: after 0..10, a capability 5..20 becomes the preset for 11..20.
        if (caps[i].max <= previousEnd) {
            notes.push_back(where + ": capability " + quoted(caps[i].name) + " overlaps the one before it; left out");
            continue;
        }
        // Tested after the overlap, so a capability that adds no values does not count as one too
        // many.
        if (used == room) {
            leftOut = true;
            notes.push_back(where + ": " + std::to_string(caps.size()) + " capabilities, the " +
                            std::string(p.limits().id) + " model holds " + std::to_string(room) +
                            " presets per channel; the capabilities from " + quoted(caps[i].name) +
                            " on are left out and preset " + std::to_string(room) + " now ends at 255");
            // Stretches the last preset to 255 so that the list still has an end and covers the
            // values of the capabilities left out.
            list[room - 1].rangeTo = 255;
            break;
        }
        list[used].rangeTo = static_cast<std::uint8_t>(caps[i].max);
        list[used].name = text.fit(caps[i].name, p.limits().presetNameLength,
                                   where + " preset " + std::to_string(used + 1), where + " preset names");
        // A gap goes to the preset above it, since that one starts right after the previous end:
        // with 0..9 and 20..255, the second preset covers 10..255 and the note names 10..19.
        if (caps[i].min > previousEnd + 1) noteGap(previousEnd + 1, caps[i].min - 1, used);
        previousEnd = caps[i].max;
        ++used;
        if (previousEnd == 255) break;
    }
    if (used == 0 || previousEnd == 255 || leftOut) return;
    // The values above the last capability: the entry after it (255, "-") takes them, or
    // the last entry when the list is full.
    if (used == room) list[room - 1].rangeTo = 255;
    // For a single capability 0..127 in a longer list, the note names 128..255 and preset 2, the
    // untouched entry after it.
    noteGap(previousEnd + 1, 255, used == room ? room - 1 : used);
}

// The blackout's open and closed values: the lowest value of the first capability that
// reads as the shutter open and as closed.
void takeShutterValues(ProjectorProfile& p, const QxfChannel& c, const std::string& where,
                       std::vector<std::string>& notes) {
    // With "Closed" 0..7, "Strobe" 8..127 and "Open" 128..255, open becomes 128 and closed 0. A
    // value not found keeps the one the cleared profile had, and the note states it.
    const QxfCapability* open = firstWithMeaning(c, Meaning::ShutterOpen);
    const QxfCapability* closed = firstWithMeaning(c, Meaning::ShutterClosed);
    if (open) p.blackoutOpen = static_cast<std::uint8_t>(open->min);
    if (closed) p.blackoutClosed = static_cast<std::uint8_t>(closed->min);
    if (!open) notes.push_back(where + ": no capability reads as the shutter open; the blackout's open value is " +
                               std::to_string(p.blackoutOpen));
    if (!closed)
        notes.push_back(where + ": no capability reads as the shutter closed; the blackout's closed value is " +
                        std::to_string(p.blackoutClosed));
}

// The strobe, lamp and reset functions from the capabilities that read so: the first
// channel to offer each gets it, with the lowest value of that capability.
void takeFunctions(ProjectorProfile& p, int ch, const QxfChannel& c, const std::string& where,
                   std::vector<std::string>& notes) {
    // Strobe is looked for on shutter channels only, so a strobe-like effect on another channel
    // stays a plain preset.
    if (isShutter(c)) {
        if (const QxfCapability* strobe = firstWithMeaning(c, Meaning::Strobe)) {
            if (!p.limits().hasStrobe) {
                notes.push_back(where + ": the " + std::string(p.limits().id) + " model has no strobe; " +
                                rangeText(*strobe) + " stays a preset only");
            } else if (p.strobeChannel == 0) {
                p.strobeChannel = ch;
                p.strobeActive = static_cast<std::uint8_t>(strobe->min);
            }
        }
    }
    // Being first in the mode's order decides; a channel number of 0 marks the function as still
    // free.
    if (const QxfCapability* on = firstWithMeaning(c, Meaning::LampOn); on && p.lampChannel == 0) {
        p.lampChannel = ch;
        p.lampOn = static_cast<std::uint8_t>(on->min);
        // Lamp off is searched on the channel that switches the lamp on, because the profile holds
        // one lamp channel for both values.
        if (const QxfCapability* off = firstWithMeaning(c, Meaning::LampOff)) {
            p.lampOff = static_cast<std::uint8_t>(off->min);
        } else {
            notes.push_back(where + ": lamp on from " + rangeText(*on) +
                            "; no capability reads as lamp off, so the lamp off value is 0");
        }
    }
    if (const QxfCapability* reset = firstWithMeaning(c, Meaning::Reset); reset && p.resetChannel == 0) {
        p.resetChannel = ch;
        p.resetActive = static_cast<std::uint8_t>(reset->min);
    }
}

} // namespace

Result<QxfFixtureInfo> readQxfInfo(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    auto fixture = parseFixture(bytes, fileName);
    if (!fixture) return fixture.error();
    // Mode names come out cleaned just as importQxf compares them, so one of them can be passed
    // back as the mode to import.
    QxfFixtureInfo info{fixture->manufacturer, fixture->model, {}};
    for (const auto& mode : fixture->modes) info.modes.push_back(mode.name);
    return info;
}

Result<QxfImportOutcome> importQxf(ProjectorProfile& profile, std::span<const std::uint8_t> bytes,
                                   std::string_view modeName, std::string_view fileName) {
    auto fixture = parseFixture(bytes, fileName);
    if (!fixture) return fixture.error();
    if (fixture->modes.empty()) return makeError(quoted(fileName) + " defines no mode");

    // Points into the parsed fixture, which stays alive until the function returns.
    const QxfMode* mode = nullptr;
    // An empty name is accepted only when there is no choice; with several modes it ends in the
    // error below, which lists them.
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

    // No error is returned from here on. The work is still done on a separate profile, so nothing
    // of the caller's old channels or roles mixes with the new ones.
    ProjectorProfile p(profile.model);
    clearProfile(p);
    const ModelLimits& lim = p.limits();
    QxfImportOutcome outcome;
    outcome.mode = mode->name;
    auto& notes = outcome.notes;
    // The fitter writes to the same list as this function, so notes appear in the order things
    // happen.
    TextFitter text(p, notes);

    p.name = text.fit(fixture->model, lim.nameLength, "name", "the name");
    if (lim.manufacturerLength > 0)
        p.manufacturer = text.fit(fixture->manufacturer, lim.manufacturerLength, "manufacturer", "the manufacturer");
    // Not cut here; fitProfileToModel brings the comment to the model's length at the end.
    if (lim.hasComment) p.comment = {fixture->manufacturer + " " + fixture->model, "mode " + mode->name};

    const int count = static_cast<int>(mode->channels.size());
    if (count == 0)
        notes.push_back("mode " + quoted(mode->name) + " lists no channel; the profile has one empty channel");
    if (count > lim.maxChannels) {
        // The first few by name: a mode of thousands of channels gives one readable line.
        constexpr int kNamedLeftOut = 5;
        // For 40 channels on a model of 16, 24 are left out: five are named and "and 19 more"
        // follows.
        const int named = std::min(count - lim.maxChannels, kNamedLeftOut);
        std::string dropped;
        for (int i = lim.maxChannels; i < lim.maxChannels + named; ++i)
            dropped += (dropped.empty() ? "" : ", ") + mode->channels[i];
        if (count - lim.maxChannels > named) dropped += " and " + std::to_string(count - lim.maxChannels - named) + " more";
        notes.push_back("mode " + quoted(mode->name) + " has " + std::to_string(count) + " channels, the " +
                        std::string(lim.id) + " model holds " + std::to_string(lim.maxChannels) +
                        "; left out: " + dropped);
    }
    // A profile has at least one channel, so an empty mode gives 1. The loop below is bounded by
    // the mode's own count instead, since there would be no name to read.
    p.channelCount = std::clamp(count, 1, lim.maxChannels);

    for (int ch = 1; ch <= std::min(count, lim.maxChannels); ++ch) {
        const std::string& ref = mode->channels[ch - 1];
        // Names match exactly, both having been cleaned by the same function; of two definitions
        // with one name the first is used.
        const auto source = std::find_if(fixture->channels.begin(), fixture->channels.end(),
                                         [&](const QxfChannel& c) { return c.name == ref; });
        const std::string where = "channel " + std::to_string(ch) + " (" + ref + ")";
        p.channelNames[ch - 1] = text.fit(ref, lim.channelNameLength, where + " name", "channel names");
        if (source == fixture->channels.end()) {
            notes.push_back(where + ": the fixture defines no such channel; it gets one preset 0..255");
            continue;
        }
        fillPresets(p, ch, *source, text, notes);
        // Strobe, lamp and reset have fields of their own and are not SpecialRole values, so this
        // runs even for a channel that gets no role.
        takeFunctions(p, ch, *source, where, notes);
        const SpecialRole role = roleOf(*source);
        if (role == SpecialRole::None) continue;
        // The test is needed because setChannelRole takes a role away from its holder, which would
        // let the last channel win instead of the first.
        if (const int holder = channelOfRole(p, role); holder != 0) {
            notes.push_back(where + ": a second " + std::string(roleName(role, p.model)) +
                            " channel; the role stays with channel " + std::to_string(holder));
            continue;
        }
        setChannelRole(p, ch, role);
        // Only the channel that got the blackout role sets its values; a second shutter channel
        // has already been skipped above.
        if (role == SpecialRole::Blackout) takeShutterValues(p, *source, where, notes);
    }
    // Must wait until all names have been fitted, or a group would be split over several notes.
    text.noteCuts();

    // Runs last because limits on the whole profile, such as the size of the preset table, can be
    // judged only once all channels are filled.
    for (auto& note : fitProfileToModel(p)) notes.push_back(std::move(note));
    profile = std::move(p);
    return outcome;
}

namespace {
// Reads no more than the limit into memory and turns a longer file into an error, so a truncated
// definition never reaches the parser.
Result<std::vector<std::uint8_t>> readFixtureFile(const std::string& path) {
    auto file = readFilePrefix(path, kLargestFixtureFile);
    if (!file) return file.error();
    if (file->longer)
        return makeError(quoted(path) + " is larger than " + std::to_string(kLargestFixtureFile >> 20) +
                         " MB; no fixture definition is that large");
    return std::move(file->bytes);
}
} // namespace

// The path doubles as the file name in error messages. A read error returns before the profile is
// touched.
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
