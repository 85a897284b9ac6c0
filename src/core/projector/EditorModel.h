// How the three projector editor windows differ beyond the profile limits: one row per
// model, read by the one editor window and by the editing rules instead of branching
// on the model.
#pragma once

#include "core/projector/ProfileModel.h"
#include "core/projector/ProjectorProfile.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace ctl {

enum class PasteKind {
    Move,  // the channel goes to the pasted place; the copied place is emptied
    Copy,  // the pasted place gets the channel's name and presets; the original stays
};

struct EditorTraits {
    ProfileModel model;
    std::uint8_t captionDeviceType;    // "Projector - " + the name of this device type
    std::span<const SpecialRole> offeredRoles;  // the special lists' items, in order
    bool pasteMoves;                   // "Paste" moves (16, 32) or copies (20)
    bool hasMoveItem;                  // a separate "Move" item (20)
    bool hasListing;                   // "TXT-be" writes the text listing (16)
    bool hasSliderReset;               // the sliders' "Reset" button (16, 20)
    bool specialListsBeyondCount;      // role lists of unused channels stay usable (32)
    bool presetGrid;                   // one grid of up to 128 rows instead of 32 rows (32)
    bool offersTextFilter;             // file dialogs also list "Text (*.txt)" (16, 32)
    std::string_view unassignedNameColour;  // name box of a channel without slider
};

const EditorTraits& editorTraitsOf(ProfileModel model);

} // namespace ctl
