/*
 * Checks the rules of the profile data itself, without files: defaults and sizes per model,
 * clearing, special roles, the channel count, preset lists and validation. Fields are public, so a
 * test can either go through the setters, which keep roles exclusive and sliders within the count,
 * or write a field directly to build a state the setters would not produce. Validation is what
 * catches such states.
 */
#include "ProfileTestSupport.h"

namespace ctl {
namespace {

TEST(ProjectorProfile, NewProfileDefaultsAndModelSizes) {
    for (ProfileModel model : {ProfileModel::Channels16, ProfileModel::Channels20, ProfileModel::Channels32}) {
        const ProjectorProfile p(model);
        const ModelLimits& lim = p.limits();
        EXPECT_EQ(p.channelCount, 1);
        EXPECT_EQ(p.presets.size(), static_cast<std::size_t>(lim.maxChannels));
        EXPECT_EQ(p.presets[0].size(), lim.presetsPerChannel);
        EXPECT_EQ(p.presets[0][0], (PresetEntry{255, "-"}));
        EXPECT_EQ(p.sliderChannels.size(), lim.sliderCount);
        EXPECT_TRUE(validateProfile(p).ok());
    }
}

// The comparison with a new profile at the end covers the SOFT mark too, so clearing has to reset
// per-channel flags and not just the texts.
TEST(ProjectorProfile, ClearKeepsOnlyTheGeniusManufacturer) {
    ProjectorProfile genius(ProfileModel::Channels20);
    genius.manufacturer = "Vostrel";
    genius.name = "X";
    clearProfile(genius);
    EXPECT_EQ(genius.manufacturer, "Vostrel");
    EXPECT_EQ(genius.name, "");
    ProjectorProfile wide(ProfileModel::Channels32);
    wide.manufacturer = "Vostrel";
    setChannelRole(wide, 3, SpecialRole::Soft);
    clearProfile(wide);
    EXPECT_EQ(wide, ProjectorProfile(ProfileModel::Channels32));
}

// A role other than SOFT belongs to one channel, and a channel holds one role. Setting a role
// therefore undoes two things: the role's former channel loses it, and the channel's former role
// is released.
TEST(ProjectorProfile, RolesAreExclusiveExceptSoft) {
    ProjectorProfile p(ProfileModel::Channels32);
    setChannelCount(p, 8);
    setChannelRole(p, 1, SpecialRole::Pan);
    setChannelRole(p, 2, SpecialRole::Pan);  // taken from channel 1
    EXPECT_EQ(p.panChannel, 2);
    EXPECT_EQ(roleOfChannel(p, 1), SpecialRole::None);
    setChannelRole(p, 2, SpecialRole::Tilt);  // channel 2 gives up PAN
    EXPECT_EQ(p.panChannel, 0);
    EXPECT_EQ(p.tiltChannel, 2);
    setChannelRole(p, 3, SpecialRole::Soft);
    setChannelRole(p, 4, SpecialRole::Soft);
    EXPECT_TRUE(p.softChannels[2] && p.softChannels[3]);
    setChannelRole(p, 3, SpecialRole::Dimmer);  // a SOFT channel holds no other role
    EXPECT_FALSE(p.softChannels[2]);
    EXPECT_EQ(roleName(roleOfChannel(p, 3), p.model), "MASTER");
    setChannelRole(p, 4, SpecialRole::None);
    EXPECT_EQ(roleOfChannel(p, 4), SpecialRole::None);
    setChannelRole(p, kBlackoutAllChannels, SpecialRole::Blackout);
    EXPECT_EQ(p.blackoutChannel, kBlackoutAllChannels);

    ProjectorProfile small(ProfileModel::Channels16);
    setChannelRole(small, 2, SpecialRole::Soft);
    // The 16-channel model takes neither SOFT nor a blackout over all channels; both requests
    // leave the defaults in place.
    setChannelRole(small, kBlackoutAllChannels, SpecialRole::Blackout);
    EXPECT_FALSE(small.softChannels[1]);
    EXPECT_EQ(small.blackoutChannel, 0);
}

TEST(ProjectorProfile, LoweringTheCountClearsOnlySlidersAbove) {
    ProjectorProfile p(ProfileModel::Channels16);
    setChannelCount(p, 10);
    // With the count lowered to 5, the sliders on 1 and 5 stay, while those on 10 and 6 become 0.
    // PAN on 9 and the lamp on 10 survive, so raising the count again brings them back into use.
    p.sliderChannels = {1, 5, 10, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    setChannelRole(p, 9, SpecialRole::Pan);
    p.lampChannel = 10;
    setChannelCount(p, 5);
    EXPECT_EQ(p.sliderChannels[1], 5);
    EXPECT_EQ(p.sliderChannels[2], 0);
    EXPECT_EQ(p.sliderChannels[3], 0);
    EXPECT_EQ(p.panChannel, 9);
    EXPECT_EQ(p.lampChannel, 10);
}

TEST(ProjectorProfile, PresetListEndsAtFirst255AndAtAValueThatDoesNotRise) {
    ProjectorProfile p(ProfileModel::Channels16);
    // The second 20 does not rise above the one before it, so the list ends at entry 3 and
    // normalizing turns that value into 255.
    test::setList(p, 1, {{10, "a"}, {20, "b"}, {20, "c"}, {40, "d"}});
    normalizePresetList(p, 1);
    EXPECT_EQ(presetListLength(p, 1), 3u);
    EXPECT_EQ(p.presets[0][2].rangeTo, 255);
    EXPECT_EQ(p.presets[0][3].rangeTo, 40);  // after the end: kept
    // The values 0 to 31 rise throughout without reaching 255: the length is the full 32, yet the
    // list has no proper end.
    for (int e = 0; e < 32; ++e) p.presets[1][e].rangeTo = static_cast<std::uint8_t>(e);
    EXPECT_EQ(presetListLength(p, 2), 32u);
    EXPECT_FALSE(presetListHasEnd(p, 2));
}

TEST(ProjectorProfile, ValidationNamesTheField) {
    struct Case {
        const char* field;
        ProfileModel model;
        void (*breakIt)(ProjectorProfile&);
    };
    // Each change goes just past one limit: 11 characters, 201 in a comment line, 9 in a channel
    // name, a slider on channel 2 while the count is 1. Indexes in the field names count from 1,
    // so presets[2] is the second entry, whose 10 repeats the first.
    const Case cases[] = {
        {"name", ProfileModel::Channels20, [](ProjectorProfile& p) { p.name = "ELEVEN CHAR"; }},
        {"manufacturer", ProfileModel::Channels16, [](ProjectorProfile& p) { p.manufacturer = "X"; }},
        {"comment", ProfileModel::Channels32, [](ProjectorProfile& p) { p.comment = {"x"}; }},
        {"comment", ProfileModel::Channels16, [](ProjectorProfile& p) { p.comment = {std::string(201, 'x')}; }},
        {"channels[1].name", ProfileModel::Channels16, [](ProjectorProfile& p) { p.channelNames[0] = "NINECHARS"; }},
        {"channels[1].presets[2].to", ProfileModel::Channels16,
         [](ProjectorProfile& p) { test::setList(p, 1, {{10, "a"}, {10, "b"}, {255, "c"}}); }},
        {"channels[1].presets[1].name", ProfileModel::Channels32,
         [](ProjectorProfile& p) { p.presets[0][0].name = "NINECHARS"; }},
        {"channels[1].percent", ProfileModel::Channels20, [](ProjectorProfile& p) { p.percentDisplay[0] = true; }},
        {"strobe", ProfileModel::Channels20, [](ProjectorProfile& p) { p.strobeChannel = 1; }},
        {"blackout.channel", ProfileModel::Channels16, [](ProjectorProfile& p) { p.blackoutChannel = 33; }},
        {"sliders[2]", ProfileModel::Channels16, [](ProjectorProfile& p) { p.sliderChannels[1] = 2; }},
        {"channels[1].role", ProfileModel::Channels32,
         [](ProjectorProfile& p) { p.panChannel = 1; p.tiltChannel = 1; }},
        {"channels", ProfileModel::Channels16, [](ProjectorProfile& p) { p.channelCount = 17; }},
    };
    for (const auto& c : cases) {
        ProjectorProfile p(c.model);
        // A new profile is valid on every model, so the failure can come only from this one
        // change.
        c.breakIt(p);
        const auto valid = validateProfile(p);
        ASSERT_FALSE(valid.ok()) << c.field;
        // rfind with position 0 matches only at the start, so the message has to begin with the
        // field's name.
        EXPECT_EQ(valid.error().message.rfind(c.field, 0), 0u) << valid.error().message;
    }
}

} // namespace
} // namespace ctl
