/*
 * Checks how QXF fixture definitions become projector profiles for the 16, 20 and 32 channel
 * models. Sample files go through importInto() and importQxfFile(), while edge cases are built as
 * XML text and handed straight to importQxf(). The import fills the given profile in place and
 * returns an outcome with the mode it used and notes on what had to be cut, dropped or stretched.
 * The tests therefore look at both sides, the profile's fields and the notes found by hasNote().
 * Some also run exportProfile() to show that the result fits the model's file layout.
 */
#include "ProfileTestSupport.h"

#include "core/projector/QxfImport.h"

#include <algorithm>

namespace ctl {
namespace {

constexpr auto M16 = ProfileModel::Channels16;
constexpr auto M20 = ProfileModel::Channels20;
constexpr auto M32 = ProfileModel::Channels32;

std::string fixture(const char* name) { return std::string(CONTROLLER_TEST_DATA_DIR) + "/" + name; }

// Matches a part of a single note, so a test pins only the words it quotes. A negative check
// depends on that wording too: if the note is reworded, EXPECT_FALSE(hasNote(...)) passes without
// testing anything.
bool hasNote(const std::vector<std::string>& notes, std::string_view part) {
    return std::any_of(notes.begin(), notes.end(),
                       [&](const std::string& n) { return n.find(part) != std::string::npos; });
}

// A failed import is recorded but does not stop the test: the caller goes on with an empty
// outcome, so its later checks on mode and notes fail as well.
QxfImportOutcome importInto(ProjectorProfile& p, const char* file, const char* mode) {
    auto outcome = importQxfFile(p, fixture(file), mode);
    EXPECT_TRUE(outcome.ok()) << (outcome.ok() ? "" : outcome.error().message);
    return outcome.ok() ? *outcome : QxfImportOutcome{};
}

// Every sample fixture into every model gives a profile the model exports.
TEST(QxfImport, EverySampleIntoEveryModelExports) {
    struct Case {
        const char* file;
        const char* mode;
        int channels;
    };
    // An empty mode name is enough for the dimmer because it has one mode. The longest mode has 10
    // channels, which fits the smallest model, so the channel count must come out unchanged in all
    // three.
    const Case cases[] = {{"dimmer-1ch.qxf", "", 1}, {"rgb-par.qxf", "5 Channel", 5}, {"moving-head.qxf", "Extended", 10}};
    for (const auto& c : cases)
        for (ProfileModel model : {M16, M20, M32}) {
            ProjectorProfile p(model);
            const auto outcome = importInto(p, c.file, c.mode);
            EXPECT_EQ(p.channelCount, c.channels) << c.file;
            const auto file = exportProfile(p, test::kTestDate);
            EXPECT_TRUE(file.ok()) << c.file << " " << limitsOf(model).id << ": "
                                   << (file.ok() ? "" : file.error().message);
        }
}

TEST(QxfImport, DimmerGetsTheDimmerRoleAndOneFullRange) {
    ProjectorProfile p(M16);
    const auto outcome = importInto(p, "dimmer-1ch.qxf", "");
    EXPECT_EQ(outcome.mode, "1 Channel");
    EXPECT_EQ(p.name, "Dimmer Pack");
    // channelNames and presets are indexed by channel - 1, while the role fields and
    // presetListLength() use the channel number counted from 1.
    EXPECT_EQ(p.channelNames[0], "Intensit");
    EXPECT_EQ(p.dimmerChannel, 1);
    EXPECT_EQ(presetListLength(p, 1), 1u);
    // A list always runs up to 255, so a channel without named ranges still has one entry, and "-"
    // stands for its missing name.
    EXPECT_EQ(p.presets[0][0], (PresetEntry{255, "-"}));
    EXPECT_EQ(p.comment, (std::vector<std::string>{"Testbench Dimmer Pack", "mode 1 Channel"}));
    // The whole list is compared, not searched, so any additional note for this simple fixture
    // fails the test.
    EXPECT_EQ(outcome.notes, (std::vector<std::string>{"channel names cut to 8 characters: \"Intensity\" -> \"Intensit\""}));
}

TEST(QxfImport, RgbParColoursAreNoDimmerAndModeOrderFollowsNumbers) {
    ProjectorProfile p(M32);
    const auto outcome = importInto(p, "rgb-par.qxf", "5 Channel");
    EXPECT_EQ(p.channelNames[0], "Red");
    EXPECT_EQ(p.channelNames[3], "Master d");
    EXPECT_EQ(p.channelNames[4], "Programm");
    EXPECT_EQ(p.dimmerChannel, 4) << "the colour channels are intensities but not the dimmer";
    EXPECT_EQ(p.manufacturer, "Testbench");
    EXPECT_EQ(p.name, "Pär LED 64 RGB") << "the display set keeps letters it does not fold";
    ASSERT_EQ(presetListLength(p, 5), 3u);
    // An entry stores only the upper end of its range; the lower end follows from the entry before
    // it. These three entries cover 0..15, 16..127 and 128..255.
    EXPECT_EQ(p.presets[4][0], (PresetEntry{15, "No funct"}));
    // The arrow is replaced by one '?', so the text keeps its eight characters. The note checked
    // below quotes the text after the cut but before the replacement.
    EXPECT_EQ(p.presets[4][1], (PresetEntry{127, "Fade?slo"}));
    EXPECT_EQ(p.presets[4][2].rangeTo, 255);
    EXPECT_TRUE(hasNote(outcome.notes, "channel 5 (Programmes) preset 2: \"Fade→slo\" holds characters"));

    // The genius keeps the accented letters (its texts are not in the display set).
    ProjectorProfile genius(M20);
    importInto(genius, "rgb-par.qxf", "5 Channel");
    // The cut counts characters, not bytes: "Pär LED 64" has 10 characters but 11 bytes in UTF-8.
    // A cut by bytes would lose the 4.
    EXPECT_EQ(genius.name, "Pär LED 64");
}

TEST(QxfImport, MovingHeadBecomesAUsable16ChannelProfileWithNotes) {
    ProjectorProfile p(M16);
    const auto outcome = importInto(p, "moving-head.qxf", "Extended");
    EXPECT_EQ(p.panChannel, 1);
    EXPECT_EQ(p.panFineChannel, 2);
    EXPECT_EQ(p.tiltChannel, 3);
    EXPECT_EQ(p.tiltFineChannel, 4);
    // One shutter channel can carry two roles: blackout and strobe both point to channel 5 and
    // differ only in the values that trigger them.
    EXPECT_EQ(p.blackoutChannel, 5);
    EXPECT_EQ(p.blackoutClosed, 0);
    EXPECT_EQ(p.blackoutOpen, 32);
    EXPECT_EQ(p.strobeChannel, 5);
    EXPECT_EQ(p.strobeActive, 64);
    EXPECT_EQ(p.dimmerChannel, 6);
    EXPECT_EQ(roleOfChannel(p, 7), SpecialRole::None) << "the dimmer's fine byte has no role";
    // 40 gobo capabilities: the first 32 are kept and the 32nd ends the list.
    EXPECT_EQ(presetListLength(p, 9), 32u);
    // The last kept entry is stretched to 255, so the values of the eight capabilities left out
    // fall into it. The entry before it keeps its own end, 185, which shows that only the last one
    // is changed.
    EXPECT_EQ(p.presets[8][31].rangeTo, 255);
    EXPECT_EQ(p.presets[8][30].rangeTo, 185);
    EXPECT_TRUE(hasNote(outcome.notes, "channel 9 (Gobo wheel): 40 capabilities"));
    EXPECT_FALSE(hasNote(outcome.notes, "lie in no capability")) << "the values above are left-out capabilities";
    // One note for all cut channel names.
    EXPECT_TRUE(hasNote(outcome.notes, "channel names cut to 8 characters: \"Tilt fine\" -> \"Tilt fin\", "
                                       "\"Dimmer fine\" -> \"Dimmer f\", \"Colour wheel\" -> \"Colour w\" and 2 more"));
    // The first pan channel keeps the role, as panChannel is still 1 above; the second one is only
    // reported.
    EXPECT_TRUE(hasNote(outcome.notes, "channel 10 (Second pan): a second PAN channel"));
    EXPECT_TRUE(hasNote(outcome.notes, "channel 8 (Colour wheel) preset 3: \"Grün\""));
    EXPECT_EQ(p.presets[7][2].name, "Grun");

    // The same file in a model with longer lists must give neither the cut nor its note, which
    // ties both to the model's limit and not to the fixture.
    ProjectorProfile p32(M32);
    const auto wide = importInto(p32, "moving-head.qxf", "Extended");
    EXPECT_EQ(presetListLength(p32, 9), 40u) << "the 32-channel model holds 128 per channel";
    EXPECT_FALSE(hasNote(wide.notes, "capabilities"));
}

TEST(QxfImport, ProfileTotalsAreFittedAsOnFileImport) {
    // 16 channels of a 40-step wheel overflow the 96 entries of the 16-channel model.
    std::string xml = "<FixtureDefinition><Manufacturer>M</Manufacturer><Model>Wheels</Model>"
                      "<Channel Name=\"W\">";
    // Each step is six values wide, step 38 being 228..233, and step 39 takes the rest, 234..255.
    // The ranges leave no gap, so no gap notes mix with the ones tested here.
    for (int i = 0; i < 40; ++i)
        xml += "<Capability Min=\"" + std::to_string(i * 6) + "\" Max=\"" + std::to_string(i == 39 ? 255 : i * 6 + 5) +
               "\">S" + std::to_string(i) + "</Capability>";
    xml += "</Channel><Mode Name=\"m\">";
    // All 18 mode entries refer to the same channel "W". Two of them exceed the model's 16
    // channels; the others would need 16 * 32 = 512 entries even after each list is cut to 32.
    for (int i = 0; i < 18; ++i) xml += "<Channel Number=\"" + std::to_string(i) + "\">W</Channel>";
    xml += "</Mode></FixtureDefinition>";
    ProjectorProfile p(M16);
    // The importer takes raw bytes, so the string is viewed as such without its terminating null.
    // The view does not own the text, which has to stay alive during the call.
    auto outcome = importQxf(p, std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()), "m", "w.qxf");
    ASSERT_TRUE(outcome.ok()) << outcome.error().message;
    EXPECT_EQ(p.channelCount, 16);
    EXPECT_TRUE(hasNote(outcome->notes, "has 18 channels, the 16ch model holds 16"));
    EXPECT_TRUE(hasNote(outcome->notes, "so that the profile's"));
    // An upper bound, not an exact number, so that the test does not fix how the fitting shares
    // the 96 entries among the channels.
    EXPECT_LE(storedPresetCount(p), 96u);
    EXPECT_TRUE(exportProfile(p, test::kTestDate).ok());
}

// A mode far longer than the model names a few of the channels it leaves out and
// counts the rest, so that the note stays one readable line.
TEST(QxfImport, ManyLeftOutChannelsAreSummarised) {
    std::string xml = "<FixtureDefinition><Model>Wall</Model><Channel Name=\"C\"/><Mode Name=\"m\">";
    // None of the names C0, C1 and so on is defined in the fixture, so the note has to take them
    // from the mode. C16 is the 17th channel and the first left out: 20000 - 16 = 19984, less the
    // five named gives 19979.
    for (int i = 0; i < 20000; ++i) xml += "<Channel Number=\"" + std::to_string(i) + "\">C" + std::to_string(i) + "</Channel>";
    xml += "</Mode></FixtureDefinition>";
    ProjectorProfile p(M16);
    auto outcome = importQxf(p, std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()), "m", "w.qxf");
    ASSERT_TRUE(outcome.ok()) << outcome.error().message;
    EXPECT_TRUE(hasNote(outcome->notes, "has 20000 channels, the 16ch model holds 16; left out: C16, C17, C18, C19, C20 "
                                        "and 19979 more"));
    for (const auto& note : outcome->notes) EXPECT_LT(note.size(), 200u) << note.substr(0, 200);
}

TEST(QxfImport, ErrorsLeaveTheProfileAndNameTheCause) {
    struct Case {
        std::string xml;
        const char* mode;
        const char* message;
    };
    // Without a mode name the import cannot choose between two modes, so its message has to list
    // them. With an unknown name it has to repeat that name.
    const std::string twoModes = "<FixtureDefinition><Model>X</Model><Mode Name=\"A\"/><Mode Name=\"B\"/></FixtureDefinition>";
    const Case cases[] = {
        {"<FixtureDefinition><Model>", "", "is not valid XML"},
        {"<Other/>", "", "is not a fixture definition"},
        {"<FixtureDefinition><Model>X</Model></FixtureDefinition>", "", "defines no mode"},
        {twoModes, "", "has several modes; its modes are \"A\", \"B\""},
        {twoModes, "C", "has no mode \"C\""},
    };
    for (const auto& c : cases) {
        ProjectorProfile p(M16);
        // A marker value: if a failing import had already begun to fill the profile, the name
        // would no longer be "kept".
        p.name = "kept";
        auto outcome = importQxf(p, std::span(reinterpret_cast<const std::uint8_t*>(c.xml.data()), c.xml.size()),
                                 c.mode, "f.qxf");
        // ASSERT leaves the whole test, not just this round, because reading error() below makes
        // sense only for a failed outcome.
        ASSERT_FALSE(outcome.ok()) << c.xml;
        EXPECT_NE(outcome.error().message.find(c.message), std::string::npos) << outcome.error().message;
        EXPECT_EQ(p.name, "kept");
    }
}

TEST(QxfImport, BadCapabilitiesAndMissingChannelsAreNoted) {
    // "Too far" ends above 255 and is dropped. "Low" then covers 0..99, so "Inside" at 50..80
    // starts in values already taken and is dropped too. "High" follows at 100, which leaves two
    // entries.
    const std::string xml =
        "<FixtureDefinition><Model>X</Model><Channel Name=\"C\">"
        "<Capability Min=\"0\" Max=\"300\">Too far</Capability>"
        "<Capability Min=\"0\" Max=\"99\">Low</Capability>"
        "<Capability Min=\"50\" Max=\"80\">Inside</Capability>"
        "<Capability Min=\"100\" Max=\"255\">High</Capability></Channel>"
        "<Mode Name=\"m\"><Channel Number=\"0\">C</Channel><Channel Number=\"1\">Ghost</Channel></Mode>"
        "</FixtureDefinition>";
    ProjectorProfile p(M16);
    auto outcome = importQxf(p, std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()), "m", "f");
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(hasNote(outcome->notes, "\"Too far\" has the range 0..300"));
    EXPECT_TRUE(hasNote(outcome->notes, "\"Inside\" overlaps"));
    EXPECT_TRUE(hasNote(outcome->notes, "channel 2 (Ghost): the fixture defines no such channel"));
    EXPECT_EQ(presetListLength(p, 1), 2u);
    EXPECT_EQ(p.presets[0][0], (PresetEntry{99, "Low"}));
    // The undefined channel keeps its place and name. Removing it would shift the numbers of the
    // channels after it.
    EXPECT_EQ(p.channelNames[1], "Ghost");
}

// A shutter's capabilities by their meaning, not by a word inside another: "No strobe"
// is the shutter open, not a strobe.
TEST(QxfImport, ShutterValuesComeFromWhatEachCapabilityMeans) {
    struct Case {
        const char* name;
        std::string capabilities;
        int open, closed, strobe;
    };
    // The expected numbers are the lower ends of the ranges. In the first case both "No strobe" at
    // 0 and "Open" at 200 mean open, and the first one counts. In the second, the text "Effect
    // speed" does not mention a strobe, so only the Preset attribute can give 32.
    const Case cases[] = {
        {"by words",
         "<Capability Min=\"0\" Max=\"9\">No strobe</Capability>"
         "<Capability Min=\"10\" Max=\"19\">Closed</Capability>"
         "<Capability Min=\"20\" Max=\"199\">Strobe slow→fast</Capability>"
         "<Capability Min=\"200\" Max=\"255\">Open</Capability>",
         0, 10, 20},
        {"by presets",
         "<Capability Min=\"0\" Max=\"31\" Preset=\"ShutterClose\">Blackout</Capability>"
         "<Capability Min=\"32\" Max=\"63\" Preset=\"StrobeSlowToFast\">Effect speed</Capability>"
         "<Capability Min=\"64\" Max=\"255\" Preset=\"ShutterOpen\">Shutter open</Capability>",
         64, 0, 32},
    };
    for (const Case& c : cases) {
        const std::string xml =
            "<FixtureDefinition><Model>S</Model><Channel Name=\"Shutter\"><Group Byte=\"0\">Shutter</Group>" +
            c.capabilities +
            "</Channel><Mode Name=\"m\"><Channel Number=\"0\">Shutter</Channel></Mode>"
            "</FixtureDefinition>";
        ProjectorProfile p(M16);
        auto outcome =
            importQxf(p, std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()), "m", "s.qxf");
        ASSERT_TRUE(outcome.ok()) << outcome.error().message;
        EXPECT_EQ(p.blackoutChannel, 1) << c.name;
        EXPECT_EQ(p.blackoutOpen, c.open) << c.name;
        EXPECT_EQ(p.blackoutClosed, c.closed) << c.name;
        EXPECT_EQ(p.strobeChannel, 1) << c.name;
        EXPECT_EQ(p.strobeActive, c.strobe) << c.name;

        // The genius has no strobe: the capability stays a preset, and a note says so.
        ProjectorProfile genius(M20);
        // The outcome is reused, so the notes checked from here on belong to the 20-channel
        // import.
        outcome =
            importQxf(genius, std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()), "m", "s.qxf");
        ASSERT_TRUE(outcome.ok());
        EXPECT_TRUE(hasNote(outcome->notes, "the 20ch model has no strobe")) << c.name;
        EXPECT_EQ(genius.blackoutClosed, c.closed);
    }
}

// A control channel's "Lamp on", "Lamp off" and "Reset" ranges give the lamp and reset
// functions, written where the digi 32U layout keeps them (477..479, 496, 497).
TEST(QxfImport, ControlChannelGivesTheLampAndTheReset) {
    // The control channel comes second, so that its stored number is not zero: 0x81 below is 0x80
    // plus channel - 1. The value bytes are the lower ends of the ranges, 10, 20 and 30.
    const std::string xml =
        "<FixtureDefinition><Model>Spot</Model><Channel Name=\"Pan\"><Group Byte=\"0\">Pan</Group></Channel>"
        "<Channel Name=\"Control\"><Group Byte=\"0\">Maintenance</Group>"
        "<Capability Min=\"0\" Max=\"9\">No function</Capability>"
        "<Capability Min=\"10\" Max=\"19\">Lamp on</Capability>"
        "<Capability Min=\"20\" Max=\"29\">Lamp off</Capability>"
        "<Capability Min=\"30\" Max=\"39\">Reset all</Capability>"
        "<Capability Min=\"40\" Max=\"255\">No function</Capability></Channel>"
        "<Mode Name=\"m\"><Channel Number=\"0\">Pan</Channel><Channel Number=\"1\">Control</Channel></Mode>"
        "</FixtureDefinition>";
    ProjectorProfile p(M16);
    auto outcome = importQxf(p, std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()), "m", "c.qxf");
    ASSERT_TRUE(outcome.ok()) << outcome.error().message;
    const auto file = exportProfile(p, test::kTestDate);
    ASSERT_TRUE(file.ok()) << file.error().message;
    const auto& b = file->bytes;
    EXPECT_EQ(b[477], 0x81); // lamp on channel 2
    EXPECT_EQ(b[478], 10);
    EXPECT_EQ(b[479], 20);
    EXPECT_EQ(b[496], 0x81); // reset on channel 2
    EXPECT_EQ(b[497], 30);
    EXPECT_EQ(b[475], 0);    // no strobe
}

// Names cut to the model's length and values that lie in no capability are noted.
TEST(QxfImport, CutNamesAndGapsBetweenCapabilitiesAreNoted) {
    const std::string xml =
        "<FixtureDefinition><Model>LED PAR 64 RGB</Model><Channel Name=\"Program speed\">"
        "<Capability Min=\"0\" Max=\"9\">A</Capability>"
        "<Capability Min=\"20\" Max=\"29\">B</Capability>"
        "<Capability Min=\"30\" Max=\"200\">Chase pattern</Capability></Channel>"
        "<Mode Name=\"m\"><Channel Number=\"0\">Program speed</Channel></Mode></FixtureDefinition>";
    ProjectorProfile p(M20);
    auto outcome = importQxf(p, std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()), "m", "g.qxf");
    ASSERT_TRUE(outcome.ok()) << outcome.error().message;
    EXPECT_EQ(p.name, "LED PAR 64");
    EXPECT_TRUE(hasNote(outcome->notes, "the name cut to 10 characters: \"LED PAR 64 RGB\" -> \"LED PAR 64\""));
    EXPECT_TRUE(hasNote(outcome->notes, "channel names cut to 9 characters: \"Program speed\" -> \"Program s\""));
    // A gap between capabilities adds no entry. Since only upper ends are stored, "B" grows from
    // 20..29 to 10..29, and the note has to tell the user.
    EXPECT_TRUE(
        hasNote(outcome->notes, "channel 1 (Program speed): the values 10..19 lie in no capability; preset 2 (\"B\")"));
    EXPECT_TRUE(hasNote(outcome->notes, "the values 201..255 lie in no capability; preset 4 (\"-\")"));
    // Three capabilities give four entries: the values after 200 have no later range to join, so a
    // "-" entry up to 255 closes the list.
    EXPECT_EQ(presetListLength(p, 1), 4u);
    EXPECT_EQ(p.presets[0][3], (PresetEntry{255, "-"}));
}

TEST(QxfImport, InfoListsTheModes) {
    auto info = readQxfInfoFile(fixture("moving-head.qxf"));
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->manufacturer, "Testbench Lighting Company");
    EXPECT_EQ(info->modes, (std::vector<std::string>{"Standard", "Extended"}));
    // A missing file has to come back as a failed result, like a failed import, and not as empty
    // information.
    EXPECT_FALSE(readQxfInfoFile(fixture("missing.qxf")).ok());
}

} // namespace
} // namespace ctl
