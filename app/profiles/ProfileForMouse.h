#pragma once

#include "protocol/MouseConfig.h"
#include "protocol/MouseKey.h"

#include <nlohmann/json_fwd.hpp>

namespace t3orb {

struct DefaultsRecord;

// What a profile puts on the mouse: a whole button table and a whole configuration record.
struct MouseSettings {
    MouseConfig config;
    MouseKeyList keys; // one per button of the layout, in button order
};

// A stored or imported profile may lack members, hold text where numbers belong or values the
// mouse cannot take; the file keeps what it holds, but the mouse gets only whole, valid settings:
// - a member of `defaultConfig` that is missing or not a number (nor hexadecimal text) comes from
//   the layout's default profile; a number outside what the mouse takes is held in range;
// - a button whose entry is missing, not an object, unassigned (type 0x00 or 0xFF) or has a code
//   outside a byte takes the layout's default; the left button always keeps its default click.
// A button taken from the profile without a name keeps an empty `keyName` for the caller to label.
MouseSettings settingsForMouse(const nlohmann::ordered_json &profile,
                               const DefaultsRecord &defaults);

} // namespace t3orb
