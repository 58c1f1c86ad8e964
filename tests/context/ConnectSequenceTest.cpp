#include "ContextFixture.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;
using Frame = sim::SimDevice::Frame;

TEST(ConnectSequence, ReadsTheMouseInOrderThenPausesBeforeTheLastingListeners) {
    ContextFixture f;
    auto mouse = f.plugMouse();
    mouse->state().battery = 80;
    f.locateMouse();

    ASSERT_TRUE(f.connect());
    DeviceContext &c = f.context();

    EXPECT_EQ(commandsReceived(*mouse), (QList<int>{0x52, 0x03, 0x30, 0x08, 0x0E}));
    // The lasting listeners come 100 ms after the last reply.
    const Frame lastReply = mouse->frames().last();
    EXPECT_EQ(lastReply.direction, Frame::Sent);
    QStringList names;
    for (const ListenerRecord &r : c.connectedMouse()->onListeners())
        names.append(r.name);
    EXPECT_EQ(names, (QStringList{"version", "statu", "battery"}));

    EXPECT_TRUE(c.deviceStatus());
    EXPECT_EQ(c.deviceId(), "20251124094022");
    EXPECT_EQ(c.deviceVersion(), "1.0.5");
    EXPECT_EQ(c.dongleVersion(), "1.0.1"); // never asked
    EXPECT_EQ(c.deviceName(), "T3ORB");
    EXPECT_EQ(c.connectMode(), WiredMode);
    EXPECT_EQ(c.battery(), 80);
    ASSERT_TRUE(c.mouseConfigInfo());
    EXPECT_EQ(c.mouseConfigInfo()->dpi2_value, 1600);
    EXPECT_EQ(c.mouseDpi(), 1);
    EXPECT_EQ(c.mouseReportRate(), 3);
    ASSERT_EQ(c.mouseKeys().size(), 8);
    EXPECT_EQ(c.mouseKeys()[0].keyName, "leftButton");
    // The profile list of the device is stored, with what was read.
    const auto stored = f.store.value(ProfileStore::storageKey(c.deviceId()));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->contains(QStringLiteral("onboardConfig")));
}

TEST(ConnectSequence, WaitsAtLeast100msAfterTheLastRequestBeforeItEnds) {
    ContextFixture f;
    auto mouse = f.plugMouse();
    QElapsedTimer clock;
    clock.start();
    qint64 lastRequestAt = 0;
    auto answer = mouse->responder();
    mouse->setResponder([&, answer](quint8 id, const QByteArray &data) {
        lastRequestAt = clock.elapsed();
        return answer(id, data);
    });
    f.locateMouse();
    ASSERT_TRUE(f.connect());
    EXPECT_GE(clock.elapsed() - lastRequestAt, DeviceContext::ConnectSettleMs);
}

TEST(ConnectSequence, MergesTheButtonsReadWithTheLayoutDefaults) {
    ContextFixture f;
    auto mouse = f.plugMouse();
    // Button 2 unassigned (0xFF), button 3 CTRL+A (the catalogue's "select all"), button 4 bound
    // to a macro beyond the list.
    mouse->state().buttons.replace(8, 12,
                                   QByteArray::fromHex("ff000000"
                                                       "10010400"
                                                       "70050002"));
    f.locateMouse();
    ASSERT_TRUE(f.connect());

    const MouseKeyList &keys = f.context().mouseKeys();
    EXPECT_EQ(keys[2], (MouseKey{2, 2, "middleButton", "", 0x20, 0x04, 0, 0}));
    EXPECT_EQ(keys[3].keyName, "selectAll");
    EXPECT_EQ(keys[3], (MouseKey{3, 3, keys[3].keyName, "", 0x10, 0x01, 0x04, 0}));
    EXPECT_EQ(keys[4].keyName, "Macro6");
    const auto profiles = f.context().profile().profiles();
    EXPECT_EQ(profileMouseKeys(profiles[0])[3].type, 0x10);
}

TEST(ConnectSequence, KeepsDefaultsWhenTheMouseDoesNotAnswerOrAnswersNonsense) {
    const struct {
        const char *what;
        std::function<void(sim::VirtualMouse &)> fault;
        bool keysFromMouse;
        bool configFromMouse;
    } cases[] = {
        {"button read times out", [](sim::VirtualMouse &m) { m.faults().dropReplyTo = 4; }, false,
         true},
        {"dpi1 of 65000",
         [](sim::VirtualMouse &m) { m.state().config.replace(5, 2, QByteArray::fromHex("e8fd")); },
         true, false},
        {"dpi1 of 0",
         [](sim::VirtualMouse &m) { m.state().config.replace(5, 2, QByteArray(2, 0)); }, true,
         false},
    };
    for (const auto &c : cases) {
        ContextFixture f;
        auto mouse = f.plugMouse();
        mouse->state().buttons.replace(12, 4, QByteArray::fromHex("10000500")); // button 3: B
        c.fault(*mouse);
        f.locateMouse();
        ASSERT_TRUE(f.connect()) << c.what;
        EXPECT_EQ(f.context().mouseKeys()[3].type, c.keysFromMouse ? 0x10 : 0x20) << c.what;
        EXPECT_EQ(f.context().mouseConfigInfo().has_value(), c.configFromMouse) << c.what;
    }
}

TEST(ConnectSequence, ASilentMouseStillEndsWithTheDefaultsAndLosesNothing) {
    ContextFixture f;
    f.store.setValue(QStringLiteral("macro_20251124094022"),
                     QStringLiteral(R"([{"name":"kept","type":0,"actions":[]}])"));
    auto mouse = f.plugMouse();
    mouse->faults().silent = true;
    f.locateMouse();
    QElapsedTimer clock;
    clock.start();

    ASSERT_TRUE(f.connect());

    // Three id attempts, version, battery, buttons, configuration: seven time-outs and the pause.
    EXPECT_LT(clock.elapsed(), 7 * 500 + 100 + 2000);
    DeviceContext &c = f.context();
    EXPECT_EQ(c.deviceId(), "20251124094022");
    EXPECT_EQ(c.mouseKeys().size(), 8);
    EXPECT_EQ(c.mouseKeys()[1].keyName, "rightButton");
    EXPECT_FALSE(c.mouseConfigInfo());
    EXPECT_EQ(c.deviceVersion(), "1.0.1");
    EXPECT_EQ(c.macro().macroList().size(), 1);
    EXPECT_EQ(f.store.value(QStringLiteral("macro_20251124094022"))->contains("kept"), true);
}

TEST(ConnectSequence, ChoosesAmongSeveralMiceByProductName) {
    {
        // One mouse: opened whatever the name, without reading its id for the choice.
        ContextFixture f;
        auto mouse = f.plugMouse();
        f.locateMouse(QStringLiteral("Other"));
        ASSERT_TRUE(f.connect(QStringLiteral("Other")));
        EXPECT_EQ(commandsReceived(*mouse).count(0x52), 1);
    }
    {
        // Two mice and a name neither carries: each id is read once, cable first, then nothing.
        ContextFixture f;
        auto receiver = f.plugMouse(sim::VirtualMouse::Link::Receiver);
        auto cable = f.plugMouse(sim::VirtualMouse::Link::Cable);
        QStringList order;
        for (auto [mouse, tag] : {std::pair{receiver, "receiver"}, std::pair{cable, "cable"}}) {
            auto answer = mouse->responder();
            mouse->setResponder([answer, &order, tag](quint8 id, const QByteArray &data) {
                order.append(QString::fromLatin1(tag));
                return answer(id, data);
            });
        }
        EXPECT_FALSE(f.connect(QStringLiteral("Nope")));
        EXPECT_EQ(order, (QStringList{"cable", "receiver"}));
        EXPECT_FALSE(f.context().deviceStatus());
    }
    {
        // Two mice and the name they all carry: the cable one, by vendor id.
        ContextFixture f;
        auto receiver = f.plugMouse(sim::VirtualMouse::Link::Receiver);
        auto cable = f.plugMouse(sim::VirtualMouse::Link::Cable);
        f.locateMouse();
        ASSERT_TRUE(f.connect());
        EXPECT_EQ(f.context().connectedMouse()->vendorId, 0xA8A4);
        EXPECT_TRUE(receiver->receivedReports().isEmpty());
    }
    {
        ContextFixture f;
        EXPECT_FALSE(f.connect());
    }
}

TEST(ConnectSequence, TheMousesDpiButtonMovesTheLevelAndTheProfile) {
    ContextFixture f;
    auto mouse = f.plugMouse();
    f.locateMouse();
    ASSERT_TRUE(f.connect());
    DeviceContext &c = f.context();

    mouse->pressDpiButton();
    ASSERT_TRUE(spinUntil([&] { return c.mouseDpi() == 2; }));

    EXPECT_EQ(c.mouseConfigInfo()->dpi_index, 2);
    const auto config = profileDefaultConfig(c.profile().profiles()[c.profileIndex()]);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->dpi_index, 2);
}
