/*
 * Checks the modifier byte, in which the low four bits stand for the left keys and the high four
 * for the right ones. Bit n belongs to usage 0xE0 + n in both directions, and the last test ties
 * the named bits to the key tables.
 */
#include "keys/ModifierMask.h"

#include <gtest/gtest.h>

using namespace t3orb::keys;

TEST(ModifierMask, NamesFollowAFixedOrderAndMergeSides) {
    // The order of names is not the order of bits: 0x0F lists WIN second although its bit is the
    // highest of the four. 0x24 is 0x04 + 0x20, left Alt with right Shift, and 0x88 holds both GUI
    // keys but gives one WIN.
    const struct {
        ModifierMask mask;
        QStringList names;
    } cases[] = {
        {0x00, {}},
        {0x03, {"CTRL", "SHIFT"}},
        {0x0F, {"CTRL", "WIN", "ALT", "SHIFT"}},
        {0x11, {"CTRL"}},
        {0xF0, {"CTRL", "WIN", "ALT", "SHIFT"}},
        {0x88, {"WIN"}},
        {0x40, {"ALT"}},
        {0x24, {"ALT", "SHIFT"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(modifierNames(c.mask), c.names) << int(c.mask);
}

TEST(ModifierMask, UsageAndBitCorrespondBothWays) {
    for (int n = 0; n < 8; ++n) {
        const int usage = 0xE0 + n;
        EXPECT_EQ(modifierBitOfUsage(usage), 1 << n) << usage;
        EXPECT_EQ(usageOfModifierBit(static_cast<ModifierMask>(1 << n)), usage) << n;
    }
    // 0x1E0 would look like left Ctrl if it were cut to eight bits.
    for (int usage : {0x00, 0x04, 0xDF, 0xE8, 0xFF, 0x1E0})
        EXPECT_EQ(modifierBitOfUsage(usage), 0) << usage;
    // A mask with no bit or with several has no single usage.
    for (int mask : {0x00, 0x03, 0x11, 0xFF})
        EXPECT_EQ(usageOfModifierBit(static_cast<ModifierMask>(mask)), std::nullopt) << mask;
}

// The bit names match the keys the tables give those usages.
TEST(ModifierMask, NamedBitsAreTheTablesModifierKeys) {
    EXPECT_EQ(usageOfCode(u"ControlLeft"), usageOfModifierBit(modifier::leftCtrl));
    EXPECT_EQ(usageOfCode(u"ShiftLeft"), usageOfModifierBit(modifier::leftShift));
    EXPECT_EQ(usageOfCode(u"AltLeft"), usageOfModifierBit(modifier::leftAlt));
    EXPECT_EQ(usageOfCode(u"MetaLeft"), usageOfModifierBit(modifier::leftGui));
    EXPECT_EQ(usageOfCode(u"ControlRight"), usageOfModifierBit(modifier::rightCtrl));
    EXPECT_EQ(usageOfCode(u"ShiftRight"), usageOfModifierBit(modifier::rightShift));
    EXPECT_EQ(usageOfCode(u"AltRight"), usageOfModifierBit(modifier::rightAlt));
    EXPECT_EQ(usageOfCode(u"MetaRight"), usageOfModifierBit(modifier::rightGui));
}
