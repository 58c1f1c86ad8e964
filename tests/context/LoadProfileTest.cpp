#include "ContextFixture.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

TEST(LoadProfile, TakesTheProfileAndWritesButtonsConfigurationAndLightingInThatOrder) {
    for (bool mouseOpen : {true, false}) {
        ContextFixture f;
        auto mouse = f.plugMouse();
        f.locateMouse();
        ASSERT_TRUE(f.connect());
        DeviceContext &c = f.context();
        MouseConfig config = *c.mouseConfigInfo();
        config.dpi2_value = 2000;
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
        c.setDpiSyncData(false);
        mouse->clearFrames();

        run(c.loadCustomProfile(profile)); // ends when the three writes have ended

        EXPECT_EQ(c.mouseConfigInfo(), config) << mouseOpen;
        EXPECT_EQ(c.mouseKeys()[3].code2, 0x04) << mouseOpen;
        EXPECT_TRUE(c.dpiSyncData()) << mouseOpen;
        if (!mouseOpen) {
            EXPECT_TRUE(mouse->receivedReports().isEmpty());
            continue;
        }
        EXPECT_EQ(commandsReceived(*mouse), (QList<int>{0x09, 0x0F, 0x21}));
        EXPECT_EQ(mouse->state().buttons.mid(12, 4), QByteArray::fromHex("10010400"));
        EXPECT_EQ(mouse->dpiValue(2), 2000);
        EXPECT_EQ(mouse->reportRateCode(), 2);
        EXPECT_EQ(mouse->lightingEffect(), 4);
    }
}
