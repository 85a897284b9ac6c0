// Small helpers shared by the projector profile tests.
#pragma once

#include "core/projector/ProfileImport.h"
#include "core/projector/ProjectorProfile.h"

#include <gtest/gtest.h>

#include "core/common/Cp1250.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace ctl {

// Readable failure output: the fields that differ between profiles show up in the text.
inline void PrintTo(const ProjectorProfile& p, std::ostream* os) {
    *os << "{" << limitsOf(p.model).id << " name='" << p.name << "' manufacturer='" << p.manufacturer
        << "' count=" << p.channelCount << " comment=" << p.comment.size() << " lines";
    for (int ch = 1; ch <= p.limits().maxChannels; ++ch) {
        *os << "\n ch" << ch << " '" << p.channelNames[ch - 1] << "'" << (p.percentDisplay[ch - 1] ? " %" : "")
            << (p.softChannels[ch - 1] ? " soft" : "") << ":";
        for (std::size_t e = 0; e < p.presets[ch - 1].size(); ++e) {
            const auto& entry = p.presets[ch - 1][e];
            if (entry.rangeTo == 255 && entry.name == "-") continue;
            *os << " [" << e << "]" << int(entry.rangeTo) << "'" << entry.name << "'";
        }
    }
    *os << "\n roles b" << p.blackoutChannel << "(" << int(p.blackoutOpen) << "," << int(p.blackoutClosed)
        << ") d" << p.dimmerChannel << " p" << p.panChannel << " pf" << p.panFineChannel << " t"
        << p.tiltChannel << " tf" << p.tiltFineChannel << " lamp" << p.lampChannel << "(" << int(p.lampOn)
        << "," << int(p.lampOff) << ") reset" << p.resetChannel << "(" << int(p.resetActive) << ") strobe"
        << p.strobeChannel << "(" << int(p.strobeActive) << ") sliders";
    for (int s : p.sliderChannels) *os << " " << s;
    *os << "}";
}

namespace test {

// A text padded with spaces to `width` characters, as the readers give it back.
inline std::string padded(std::string text, std::size_t width) {
    while (utf8Length(text) < width) text += ' ';
    return text;
}

inline constexpr FileDate kTestDate{2015, 3, 7};

// Sets a channel's list from (rangeTo, name) pairs; the entries after it keep theirs.
inline void setList(ProjectorProfile& p, int channel, std::vector<PresetEntry> entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) p.presets[channel - 1][i] = entries[i];
}

// What an editor shows of a profile, with texts padded to their field widths as the
// readers give them back: entries after a list's end, lists the layout does not carry and names of channels beyond the
// count are reset, since the layouts do not carry them.
inline ProjectorProfile visible(ProjectorProfile p) {
    const ModelLimits& lim = p.limits();
    p.name = padded(p.name, lim.nameLength);
    if (lim.manufacturerLength > 0) p.manufacturer = padded(p.manufacturer, lim.manufacturerLength);
    for (int ch = 1; ch <= lim.maxChannels; ++ch) {
        auto& name = p.channelNames[ch - 1];
        name = ch <= p.channelCount ? padded(name, lim.channelNameLength) : "";
        // The digi 64U layout carries no entries of a percent channel.
        const bool carried = !(lim.layout == ProfileLayout::Digi64U && p.percentDisplay[ch - 1]);
        const std::size_t length = carried ? presetListLength(p, ch) : 0;
        for (std::size_t e = 0; e < p.presets[ch - 1].size(); ++e) {
            auto& entry = p.presets[ch - 1][e];
            if (e >= length || ch > p.channelCount) entry = PresetEntry{};
            else entry.name = padded(entry.name, lim.presetNameLength);
        }
    }
    return p;
}

inline std::vector<std::uint8_t> exportBytes(const ProjectorProfile& p) {
    auto file = exportProfile(p, kTestDate);
    EXPECT_TRUE(file.ok()) << (file.ok() ? "" : file.error().message);
    return file.ok() ? file->bytes : std::vector<std::uint8_t>{};
}

// The profile an editor of `model` holds after importing `bytes` onto a new profile.
inline ProjectorProfile importNew(ProfileModel model, const std::vector<std::uint8_t>& bytes,
                                  Language language = Language::English,
                                  std::vector<std::string>* notes = nullptr) {
    ProjectorProfile p(model);
    auto outcome = importProfile(p, bytes, ImportOptions{"test.bin", language});
    EXPECT_TRUE(outcome.ok()) << (outcome.ok() ? "" : outcome.error().message);
    if (outcome.ok()) {
        EXPECT_EQ(outcome->status, ImportStatus::Imported);
        if (notes) *notes = outcome->notes;
    }
    return p;
}

inline std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t n) {
    return {b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n)};
}

inline std::vector<std::uint8_t> ascii(const std::string& s) { return {s.begin(), s.end()}; }

// The roles of the digi 32U and digi 64U layouts: the flag bit in byte 466 and the byte
// that holds the channel - 1 (DIMMER is MASTER in the 32-channel model).
struct DigiRoleBytes {
    SpecialRole role;
    std::uint8_t flag;
    std::size_t at;
};
inline constexpr DigiRoleBytes kDigiRoleBytes[] = {
    {SpecialRole::Pan, 0x01, 467},      {SpecialRole::Tilt, 0x02, 468},   {SpecialRole::PanFine, 0x04, 469},
    {SpecialRole::TiltFine, 0x08, 470}, {SpecialRole::Dimmer, 0x10, 471}, {SpecialRole::Blackout, 0x20, 472}};

} // namespace test
} // namespace ctl
