/*
 * Runs the protocol layer against a simulated mouse that keeps its own settings, buttons and
 * macros, so a write is judged by what the mouse then holds and not by the bytes of a frame. A
 * test connects, sends through the protocol object, and then either reads back through it or asks
 * the mouse directly. The request count shows how many frames went out. Reports that the mouse
 * sends by itself arrive through the event loop, so a test must spin before it looks for them.
 */
#include "keys/KeyTables.h"
#include "protocol/MouseProtocol.h"
#include "sim/VirtualMouse.h"

#include "support/EventLoop.h"
#include "support/SimMice.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;
using Event = sim::VirtualMouse::MacroEvent;

namespace {

// Members are destroyed in reverse order, so the protocol object goes before the session it works
// through. The mouse is shared with the session, which lets a test change or inspect it while it
// is connected.
struct Connected {
    SimSession s;
    std::shared_ptr<sim::VirtualMouse> mouse;
    std::unique_ptr<MouseProtocol> protocol;

    explicit Connected(sim::VirtualMouse::Link link = sim::VirtualMouse::Link::Cable)
        : mouse(std::make_shared<sim::VirtualMouse>(link)) {
        // Built in the constructor body because it needs the address that attach returns, and
        // attach needs the finished mouse.
        protocol = std::make_unique<MouseProtocol>(CommandTransport(*s.session, s.attach(mouse)));
    }
};

MacroAction keyAction(const char *code, const char *action) {
    return {QStringLiteral("id"),        MacroAction::Key, QString::fromLatin1(code), std::nullopt,
            QString::fromLatin1(action), std::nullopt};
}

} // namespace

TEST(VirtualMouseRoundTrip, ReadsWhatTheMouseKeeps) {
    Connected c(sim::VirtualMouse::Link::Receiver);
    c.mouse->state().battery = 55;
    c.mouse->state().charging = true;

    EXPECT_EQ(c.protocol->getConnectMode(), ReceiverMode);
    EXPECT_EQ(run(c.protocol->getVersionInfo()), QStringLiteral("1.0.5"));
    // The dongle text covers the rest of the report, 62 characters, so just its start is compared.
    EXPECT_EQ(run(c.protocol->getDongleVersion())->left(8), QStringLiteral("RX-1.0.2"));
    const auto battery = run(c.protocol->getBatteryInfo());
    ASSERT_TRUE(battery);
    EXPECT_EQ(battery->battery_value, 55);
    EXPECT_EQ(battery->charge_flag, 1);
    // A fixed id would win over the one read, so it is cleared to make the mouse's own answer
    // visible.
    c.protocol->fixedDeviceId.clear();
    EXPECT_EQ(run(c.protocol->getDeviceId()), QStringLiteral("20251124094022"));
    EXPECT_EQ(run(c.protocol->getDeviceOnline()), 2);

    const auto keys = run(c.protocol->getMouseKeys(8));
    ASSERT_TRUE(keys);
    EXPECT_EQ((*keys)[6], (MouseKey{6, 6, "", "", 0x21, 0x38, 0x01, 0}));
    const auto config = run(c.protocol->getMouseConfigInfo());
    ASSERT_TRUE(config);
    EXPECT_EQ(config->dpi_index, 1);
    EXPECT_EQ(config->dpi6_value, 26000);
}

TEST(VirtualMouseRoundTrip, EveryWriteReadsBackAsWritten) {
    Connected c;
    // Starting from the record the mouse holds keeps the untouched fields valid, so the whole
    // record can be compared at the end. The dereference relies on the mouse answering.
    MouseConfig config = *run(c.protocol->getMouseConfigInfo());
    config.report_rate = 1;
    config.dpi_index = 4;
    config.dpi3_value = 12350;
    config.sensor_flag = 0x31;
    config.key_respond = 20;
    // This flag and move_light_flag share one byte; giving them opposite values shows that the
    // nibbles are not mixed up.
    config.wakeup_flag = 0;
    config.move_light_flag = 1;
    MouseKeyList keys = *run(c.protocol->getMouseKeys(8));
    keys[3] = MouseKey{3, 3, "", "", 0x10, 0x05, 0x04, 0};
    keys[4] = MouseKey{4, 4, "", "", 0x70, 0x01, 0x01, 0x02};

    config.lighting_effect = 2;
    run(c.protocol->setMouseConfigData(config));
    run(c.protocol->setMouseKeys(keys));
    EXPECT_EQ(c.mouse->lightingEffect(), 2); // the effect lives in the settings record

    // This has to follow the settings write. That write carries the effect as well, so in the
    // other order its 2 would replace the 3.
    run(c.protocol->setLightMode(3));
    config.lighting_effect = 3; // and the lighting write changes it there

    EXPECT_EQ(run(c.protocol->getMouseConfigInfo()), config);
    EXPECT_EQ(run(c.protocol->getMouseKeys(8)), keys);
    EXPECT_EQ(c.mouse->lightingEffect(), 3);
    EXPECT_EQ(c.mouse->dpiLevel(), 5); // the mouse counts levels from 1
}

// Follows three macros through encoding, transfer in blocks and the mouse's own decoding. Macros
// are addressed by their place in the list: the empty one has 2 as its second value but is found
// at index 1.
TEST(VirtualMouseRoundTrip, AMacroListBecomesTheExpectedEventsOnTheMouse) {
    Connected c;
    const Macro copy{QStringLiteral("copy"),
                     0,
                     {keyAction("ControlLeft", "keydown"), keyAction("KeyC", "keydown"),
                      MacroAction{QStringLiteral("p"), MacroAction::Pause, {}, {}, {}, 30},
                      keyAction("KeyC", "keyup"), keyAction("ControlLeft", "keyup")},
                     {},
                     {},
                     {}};
    const Macro empty{QStringLiteral("empty"), 2, {}, {}, {}, {}};
    const Macro wiggle{QStringLiteral("wiggle"),
                       3,
                       {MacroAction{QStringLiteral("m"),
                                    MacroAction::Move,
                                    QStringLiteral("{x:-3,y:4}"),
                                    {},
                                    QStringLiteral("move"),
                                    12},
                        MacroAction{QStringLiteral("b"),
                                    MacroAction::MouseButton,
                                    QStringLiteral("2"),
                                    {},
                                    QStringLiteral("mousedown"),
                                    {}}},
                       {},
                       {},
                       {}};

    run(c.protocol->setMacro({copy, empty, wiggle}, &keys::macroUsageOfCode));

    EXPECT_EQ(c.mouse->rejectedBlocks(), 0);
    EXPECT_EQ(c.mouse->commits(), 1);
    // An event lists kind, down, last, code and delay. ControlLeft becomes modifier mask 0x01 of
    // kind 1, and KeyC is usage 0x06 of kind 2. The pause has no event of its own: its 30 ms
    // become the delay of the KeyC press, while actions without a delay get 2.
    EXPECT_EQ(c.mouse->macroEvents(0), (QList<Event>{{1, true, false, 0x01, 2},
                                                     {2, true, false, 0x06, 30},
                                                     {2, false, false, 0x06, 2},
                                                     {1, false, true, 0x01, 2}}));
    EXPECT_TRUE(c.mouse->macroEvents(1).isEmpty());
    EXPECT_EQ(c.mouse->macroEvents(2),
              (QList<Event>{{6, true, false, 0, 12, -3, 4}, {3, true, true, 0x02, 2}}));
    // 68 + 6 events × 4 = 92 bytes: two data frames and the commit.
    EXPECT_EQ(c.mouse->requestCount(), 3);
}

TEST(VirtualMouseRoundTrip, AListThatDoesNotFitIsRefusedBeforeAnyFrame) {
    Connected c;
    // 68 + 496 × 4 = 2052 bytes, one event more than the 2048 that fit.
    const Macro huge{QStringLiteral("huge"),
                     0,
                     QList<MacroAction>(496, keyAction("KeyA", "keydown")),
                     {},
                     {},
                     {}};
    EXPECT_THROW(run(c.protocol->setMacro({huge}, &keys::macroUsageOfCode)),
                 macroimage::ImageTooLarge);
    // The size is checked while the image is built, before anything is sent, so a refused list
    // leaves the macros on the mouse as they were.
    EXPECT_EQ(c.mouse->requestCount(), 0);
}

TEST(VirtualMouseRoundTrip, TheDpiButtonMovesTheLevelAndTellsTheListener) {
    Connected c;
    std::optional<DispatchRecord> heard;
    // The record is copied, because the reference is meant for the duration of the call and the
    // test reads it later.
    c.protocol->addListener(QStringLiteral("statu"), [&](const DispatchRecord &r) { heard = r; });

    c.mouse->pressDpiButton();
    // Stops the test if no report arrives, since the lines below read through the optional.
    ASSERT_TRUE(spinUntil([&] { return heard.has_value(); }));

    EXPECT_EQ(heard->dpi, 2); // from the second level to the third
    EXPECT_EQ(heard->reportRate, 3);
    spin(1); // a report of the read's own millisecond would be taken as its reply
    const auto config = run(c.protocol->getMouseConfigInfo());
    ASSERT_TRUE(config);
    EXPECT_EQ(config->dpi_index, 2);
}
