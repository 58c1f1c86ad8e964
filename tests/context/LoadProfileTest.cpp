/*
 * Loads profiles given as JSON into a connected context and compares three views of the result:
 * the context's own settings, the commands sent, and the state of the virtual mouse. One test uses
 * a complete profile, with the mouse open and closed, and fixes the order of the writes. The other
 * feeds in partial and malformed profiles and expects the gaps to be filled from the defaults of
 * the device's layout. Both clear or rebuild state between steps, so the order of setup, load and
 * check matters.
 */
#include "profiles/actions/LoadProfile.h"
#include "ContextFixture.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

TEST(LoadProfile, TakesTheProfileAndWritesButtonsConfigurationAndLightingInThatOrder) {
    // The same load runs with the mouse open and closed. The context must end up with the same
    // settings both times; only the writes differ.
    for (bool mouseOpen : {true, false}) {
        ContextFixture f;
        auto mouse = f.plugMouse();
        f.locateMouse();
        ASSERT_TRUE(f.connect());
        DeviceContext &c = f.context();
        MouseConfig config = *c.mouseConfigInfo();
        config.dpi2_value = 2000;
        // The record counts rates from 0 and the mouse from 1, so 1 here becomes rate code 2 in
        // the check below.
        config.report_rate = 1;
        config.lighting_effect = 4;
        MouseKeyList keys = c.mouseKeys();
        keys[3].type = 0x10; // CTRL+A
        keys[3].code1 = 0x01;
        keys[3].code2 = 0x04;
        nlohmann::ordered_json profile{{"name", "Work"},
                                       {"defaultConfig", config.toJson()},
                                       {"mouseKeys", nlohmann::ordered_json::array()}};
        for (const MouseKey &key : keys)
            profile["mouseKeys"].push_back(key.toJson());
        if (!mouseOpen) {
            c.setDeviceName(QString()); // no automatic connect either
            c.disconnectMouse();
        }
        // Switched off beforehand, so that finding it on afterwards proves the load did it.
        c.setDpiSyncData(false);
        // Drops the frames of the connect, which would otherwise come first in the list of
        // commands compared below.
        mouse->clearFrames();

        run(loadCustomProfile(c, profile)); // ends when the three writes have ended

        EXPECT_EQ(c.mouseConfigInfo(), config) << mouseOpen;
        EXPECT_EQ(c.mouseKeys()[3].code2, 0x04) << mouseOpen;
        EXPECT_TRUE(c.dpiSyncData()) << mouseOpen;
        // With the mouse closed the load still changes the context but sends nothing, so there is
        // no mouse state to compare.
        if (!mouseOpen) {
            EXPECT_TRUE(mouse->receivedReports().isEmpty());
            continue;
        }
        // Buttons, configuration and lighting, one command for each.
        EXPECT_EQ(commandsReceived(*mouse), (QList<int>{0x09, 0x0F, 0x21}));
        // The four bytes at offset 3 * 4 = 12 are button 3: type 10, code1 01, code2 04 and a last
        // byte of 0.
        EXPECT_EQ(mouse->state().buttons.mid(12, 4), QByteArray::fromHex("10010400"));
        EXPECT_EQ(mouse->dpiValue(2), 2000);
        EXPECT_EQ(mouse->reportRateCode(), 2);
        EXPECT_EQ(mouse->lightingEffect(), 4);
    }
}

// A profile file may hold any part of a profile; the mouse must still get a whole table and a
// record it works with, and stay reachable afterwards.
TEST(LoadProfile, APartialOrBrokenProfileGivesTheMouseWholeValidSettings) {
    using json = nlohmann::ordered_json;
    struct Case {
        const char *what;
        json profile;
        int dpi2;        // what the mouse's level 2 holds afterwards
        int button3Type; // the fourth button's assignment type afterwards
        int reportRate;  // the mouse's rate code (from 1)
    };
    // The expected values for button 3 and the table size come from the layout's own defaults, so
    // they follow the layout if it changes.
    const std::optional<DefaultsRecord> defaults =
        loadDefaultConfig(QStringLiteral("20251124094022"));
    ASSERT_TRUE(defaults);
    const int defaultType3 = defaults->keys[3].type;
    // In the out-of-range case, "zz" is no number and level 2 keeps 1600; a rate of 9 falls back
    // to code 4, a count of 9 to 6 levels. Of the four keys, the first three are unusable in
    // different ways, yet the fourth must still land on button 3 with type 0x10: a bad entry keeps
    // its place in the array. In the last case "0x7d0" is 7 * 256 + 13 * 16 = 2000.
    const Case cases[] = {
        {"a name only", json{{"name", "Min"}}, 1600, defaultType3, 4},
        {"empty members",
         json{{"name", "E"}, {"defaultConfig", json::object()}, {"mouseKeys", json::array()}}, 1600,
         defaultType3, 4},
        {"members of the wrong kind", json{{"defaultConfig", "fast"}, {"mouseKeys", 7}}, 1600,
         defaultType3, 4},
        {"text and values out of range",
         json{{"defaultConfig",
               {{"dpi2_value", "zz"},
                {"report_rate", 9},
                {"dpi_count", 9},
                {"dpi_index", -4},
                {"dpi3_value", 99999}}},
              {"mouseKeys", json::array({json{{"type", 0}}, json{{"type", "0x10"}, {"code1", 300}},
                                         json(nullptr), json{{"type", "0x10"}, {"code2", 4}}})}},
         1600, 0x10, 4},
        {"hex text is read as the numbers it holds",
         json{{"defaultConfig", {{"dpi2_value", "0x7d0"}, {"report_rate", "1"}}}}, 2000,
         defaultType3, 2},
    };
    for (const Case &c : cases) {
        ContextFixture f;
        auto mouse = f.plugMouse();
        f.locateMouse();
        ASSERT_TRUE(f.connect());
        DeviceContext &context = f.context();
        context.setProfileIndex(0);
        run(loadCustomProfile(context, c.profile));

        EXPECT_EQ(mouse->dpiValue(2), c.dpi2) << c.what;
        EXPECT_EQ(mouse->dpiCount(), 6) << c.what;
        // Levels count from 1 on the mouse, so an index of -4 must not get through as zero or
        // less.
        EXPECT_GE(mouse->dpiLevel(), 1) << c.what;
        EXPECT_EQ(mouse->reportRateCode(), c.reportRate) << c.what;
        EXPECT_EQ(mouse->dpiValue(3) <= 26000, true) << c.what;
        // The left button keeps its click whatever the profile says.
        EXPECT_EQ(mouse->state().buttons.mid(0, 4), QByteArray::fromHex("20010000")) << c.what;
        EXPECT_EQ(quint8(mouse->state().buttons[12]), c.button3Type) << c.what;
        // The table has its full size even when the profile brought four keys or none.
        ASSERT_EQ(context.mouseKeys().size(), defaults->keys.size()) << c.what;
        EXPECT_FALSE(context.mouseKeys()[3].keyName.isEmpty()) << c.what;
        ASSERT_TRUE(context.mouseConfigInfo()) << c.what;
        EXPECT_EQ(context.mouseConfigInfo()->dpi2_value, c.dpi2) << c.what;

        // The mouse stays one the program can open and read.
        f.session.reset();
        // With the session gone, this call makes a new one, and the mouse is read afresh. The
        // reference named context belonged to the old session, so from here on f.context() is
        // called instead.
        f.locateMouse();
        ASSERT_TRUE(f.connect()) << c.what;
        EXPECT_TRUE(f.context().mouseConfigInfo()) << c.what;
    }
}
