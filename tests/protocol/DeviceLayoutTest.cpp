/*
 * Checks two ways to load device layouts. loadDefaultConfig() takes a device id and returns
 * nothing for an unknown one, while loadLayoutDocument() takes a document's name and throws. For
 * the known mouse exact values are compared; the further layouts are only checked for the sections
 * and their types.
 */
#include "protocol/DeviceLayout.h"

#include <gtest/gtest.h>

using namespace t3orb;

TEST(DeviceLayout, TheMouseIdGivesTheBuiltInDefaults) {
    const auto defaults = loadDefaultConfig(QStringLiteral("20251124094022"));
    ASSERT_TRUE(defaults);

    // Stops here on a wrong count, as the indexing below would run past the end.
    ASSERT_EQ(defaults->keys.size(), 8);
    EXPECT_EQ(defaults->keys[0], (MouseKey{0, 0, "leftButton", "", 0x20, 0x01, 0, 0}));
    EXPECT_EQ(defaults->keys[5], (MouseKey{5, 5, "DPI", "", 0x21, 0x55, 0, 0}));
    EXPECT_EQ(defaults->keys[7], (MouseKey{7, 7, "scrollDown", "", 0x21, 0x38, 0xFF, 0}));
    EXPECT_EQ(defaults->keysLayout.size(), 5u);
    EXPECT_EQ(defaults->keysLayout[0]["keyRight"], 295);
    // A null member is kept as null, while one the layout lacks stays absent; the two must not be
    // mixed up.
    EXPECT_TRUE(defaults->keysLayout[0]["keyLeft"].is_null());
    EXPECT_FALSE(defaults->keysLayout[0].contains("line1Rotate"));
    EXPECT_EQ(defaults->dpi.size(), 6u);
    EXPECT_EQ(defaults->dpi[5]["dpiValue"], 26000);
    EXPECT_EQ(defaults->dpiConfig["sliderMarks"].back(), 26000);

    const MouseConfig config = MouseConfig::fromJson(defaults->config);
    EXPECT_EQ(config.report_rate, 3);
    EXPECT_EQ(config.dpi_index, 1);
    EXPECT_EQ(config.dpi_count, 6);
    EXPECT_EQ(config.dpi2_value, 1600);
    EXPECT_EQ(config.key_respond, 8);
    EXPECT_EQ(config.move_light_flag, 1);
    // The layout's own member order is kept for the profiles made from it.
    EXPECT_EQ(defaults->config.begin().key(), "report_rate");
}

TEST(DeviceLayout, AnUnknownIdGivesNothing) {
    EXPECT_FALSE(loadDefaultConfig(QStringLiteral("12345678901234")));
    EXPECT_FALSE(loadDefaultConfig(QString()));
}

TEST(DeviceLayout, TheFurtherLayoutsLoadWithEverySectionTheScreensRead) {
    for (const char *name : {"mouse_info_dpi", "mouse_info_multiple_keys"}) {
        // Adds the layout's name to failures inside the loop.
        SCOPED_TRACE(name);
        const auto layout = loadLayoutDocument(QString::fromLatin1(name));
        // at() throws on a missing section, where operator[] on a const document would be
        // undefined.
        EXPECT_TRUE(layout.at("dpiConfig").is_object());
        EXPECT_FALSE(layout.at("keysLayout").empty());
        // Without this an empty list would pass, since the loop would check nothing.
        ASSERT_FALSE(layout.at("dpi").empty());
        for (const auto &level : layout.at("dpi"))
            EXPECT_TRUE(level.at("dpiValue").is_number());
        const auto &profile = layout.at("DefaultProfile");
        EXPECT_TRUE(profile.at("defaultConfig").is_object());
        ASSERT_FALSE(profile.at("mouseKeys").empty());
        for (const auto &key : profile.at("mouseKeys"))
            EXPECT_TRUE(key.is_object());
    }
    EXPECT_THROW(loadLayoutDocument(QStringLiteral("missing")), std::runtime_error);
}
