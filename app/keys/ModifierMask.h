#pragma once

#include "keys/KeyTables.h"

#include <QStringList>

#include <cstdint>
#include <optional>

namespace t3orb::keys {

// The modifier byte that travels beside a key, laid out as the HID keyboard modifier byte:
// modifier usage 0xE0 + n is bit n.
using ModifierMask = std::uint8_t;

namespace modifier {
inline constexpr ModifierMask leftCtrl = 0x01;
inline constexpr ModifierMask leftShift = 0x02;
inline constexpr ModifierMask leftAlt = 0x04;
inline constexpr ModifierMask leftGui = 0x08;
inline constexpr ModifierMask rightCtrl = 0x10;
inline constexpr ModifierMask rightShift = 0x20;
inline constexpr ModifierMask rightAlt = 0x40;
inline constexpr ModifierMask rightGui = 0x80;
} // namespace modifier

inline constexpr Usage firstModifierUsage = 0xE0;
inline constexpr Usage lastModifierUsage = 0xE7;

inline constexpr bool isModifierUsage(int usage) {
    return usage >= firstModifierUsage && usage <= lastModifierUsage;
}

// The mask bit of a modifier usage (0xE0 → 0x01, 0xE7 → 0x80), or 0 for any other usage.
inline constexpr ModifierMask modifierBitOfUsage(int usage) {
    return isModifierUsage(usage) ? static_cast<ModifierMask>(1u << (usage - firstModifierUsage))
                                  : ModifierMask{0};
}

// The modifier usage of a mask with exactly one bit set (0x01 → 0xE0), or none.
inline constexpr std::optional<Usage> usageOfModifierBit(ModifierMask bit) {
    for (int n = 0; n < 8; ++n) {
        if (bit == (1u << n))
            return static_cast<Usage>(firstModifierUsage + n);
    }
    return std::nullopt;
}

// The names of the modifiers present in a mask, always in the order CTRL, WIN, ALT, SHIFT, each
// once: left and right keys share a name.
QStringList modifierNames(ModifierMask mask);

} // namespace t3orb::keys
