#include "keys/AssignmentLabel.h"

#include "TranslatorFixture.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::keys;

namespace {

using AssignmentLabelTest = test::TranslatorFixture;

TEST_F(AssignmentLabelTest, RecordsReadBackFromTheMouseGetTheirLabel) {
    const struct {
        int type, code1, code2, code3;
        const char *label;
    } cases[] = {
        // Catalogue entries give their untranslated name; the earlier section wins a shared record.
        {0x10, 0x01, 0x06, 0x00, "copy"},
        {0x10, 0x08, 0x06, 0x00, "copy"},
        {0x10, 0x08, 0x2B, 0x00, "taskView"}, // not the Mac appSwitcher
        {0x10, 0x08, 0x16, 0x00, "search"},   // not the Mac save
        {0x10, 0x00, 0x04, 0x00, "A"},
        {0x10, 0x00, 0xE0, 0x00, "LCtrl"},
        {0x20, 0x00, 0x00, 0x00, "forbidden"},
        {0x20, 0x08, 0x00, 0x00, "backward"},
        {0x21, 0x61, 0x00, 0x00, "fireKey"},
        {0x21, 0x55, 0x00, 0x00, "DPI"},
        {0x21, 0xF8, 0xFF, 0x00, "scrollLeft"},
        {0x21, 0x38, 0xFF, 0x00, "scrollDown"},
        {0x30, 0x23, 0x02, 0x00, "browserHomePage"},
        {0x30, 0x6F, 0x00, 0x00, "screenBrightnessUp"},
        {0xF0, 0x01, 0x01, 0x00, "DPI +"},
        {0xF0, 0x01, 0x03, 0x00, "dpiSwitch"},
        // Keyboard records outside the catalogue are spelled out, modifiers in a fixed order.
        {0x10, 0x02, 0x04, 0x00, "SHIFT+A"},
        {0x10, 0x03, 0x04, 0x00, "CTRL+SHIFT+A"},
        {0x10, 0x11, 0x68, 0x00, "CTRL+0x68"}, // both Ctrl keys name CTRL once
        {0x10, 0x00, 0x00, 0x00, "0x0"},
        {0x10, 0x0F, 0xAB, 0x00, "CTRL+WIN+ALT+SHIFT+0xAB"},
        {0x10, 0x00, 0x04, 0x01, "A"}, // a stray third code misses the catalogue only
        // Anything else is unlabelled.
        {0x20, 0x03, 0x00, 0x00, ""},
        {0x21, 0x62, 0x00, 0x00, ""}, // aim: a layout default, not in the catalogue
        {0x21, 0xAA, 0x00, 0x00, ""},
        {0x30, 0x99, 0x00, 0x00, ""},
        {0xF0, 0x01, 0x04, 0x00, ""},
        {0x00, 0x00, 0x00, 0x00, ""},
        {0xFF, 0xFF, 0xFF, 0xFF, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(assignmentLabel(c.type, c.code1, c.code2, c.code3, translator),
                  QString::fromUtf8(c.label))
            << std::hex << c.type << ' ' << c.code1 << ' ' << c.code2 << ' ' << c.code3;
    }
}

TEST_F(AssignmentLabelTest, AMacroIsNumberedFromOneInTheCurrentLanguage) {
    EXPECT_EQ(assignmentLabel(0x70, 2, 0, 2, translator), QStringLiteral("Macro3"));
    EXPECT_EQ(assignmentLabel(0x70, 0, 5, 4, translator), QStringLiteral("Macro1"));
    translator.applyLanguage(QStringLiteral("zh_CN"));
    EXPECT_EQ(assignmentLabel(0x70, 30, 0, 0, translator), QStringLiteral("宏31"));
}

TEST(AssignmentType, OnlyUnassignedTypesKeepTheLayoutDefault) {
    EXPECT_FALSE(isAssignedType(0x00));
    EXPECT_FALSE(isAssignedType(0xFF));
    for (int type : {0x10, 0x20, 0x21, 0x30, 0x70, 0xF0, 0x01})
        EXPECT_TRUE(isAssignedType(type)) << type;
}

} // namespace
