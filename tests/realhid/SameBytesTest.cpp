/*
 * Plays the same short session twice, once over the simulated backend and once over hidapi with a
 * hidraw node, and requires both mice to have received identical bytes in the same order. The
 * simulated run supplies the expectation, so no request is spelled out here. The mice's resulting
 * settings, buttons and macro memory are compared as well.
 */
#include "RealHidFixture.h"

#include "keys/KeyTables.h"
#include "protocol/MouseProtocol.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

MacroAction key(const char *code, const char *action) {
    return {QStringLiteral("id"),        MacroAction::Key, QString::fromLatin1(code), std::nullopt,
            QString::fromLatin1(action), std::nullopt};
}

// What a person does in a first session: the mouse is opened (the connect sequence), the
// second DPI level moved and made current, a macro saved, and a button given a key.
void useTheMouse(HidBackend &backend) {
    Program program(backend);
    ASSERT_TRUE(program.connect());
    DeviceContext &context = program.context();
    const std::shared_ptr<MouseProtocol> mouse = context.connectedMouse();
    ASSERT_TRUE(mouse && context.mouseConfigInfo());

    MouseConfig config = *context.mouseConfigInfo();
    // The level's name counts from one and the index from zero, so dpi2_value goes with index 1.
    config.dpi2_value = 1850;
    config.dpi_index = 1;
    ASSERT_TRUE(runWithin(mouse->setMouseConfigData(config)));

    // The presses are nested: ControlLeft goes down first and up last, with the pause while both
    // keys are held.
    const Macro copy{QStringLiteral("copy"),
                     0,
                     {key("ControlLeft", "keydown"), key("KeyC", "keydown"),
                      MacroAction{QStringLiteral("p"), MacroAction::Pause, {}, {}, {}, 30},
                      key("KeyC", "keyup"), key("ControlLeft", "keyup")},
                     {},
                     {},
                     {}};
    ASSERT_TRUE(runWithin(mouse->setMacro({copy}, &keys::macroUsageOfCode)));

    MouseKeyList keys = context.mouseKeys();
    // Guards the index below.
    ASSERT_EQ(keys.size(), 8);
    keys[3] = MouseKey{3, 3, "", "", 0x10, 0x05, 0x04, 0};
    ASSERT_TRUE(runWithin(mouse->setMouseKeys(keys)));
}

} // namespace

TEST(RealHidSameBytes, TheMouseReceivesWhatTheSimulatedBackendDelivers) {
    SKIP_WITHOUT_FAKE_HIDRAW();
    auto simulatedMouse = std::make_shared<sim::VirtualMouse>();
    // plugMouse() does the same for the real one, so both mice judge requests alike.
    simulatedMouse->setStrict(true);
    {
        sim::SimBackend simulated;
        simulated.plug(simulatedMouse);
        useTheMouse(simulated);
    }

    RealPath path;
    auto realMouse = path.plugMouse();
    {
        HidapiBackend backend;
        useTheMouse(backend);
    }

    const QList<QByteArray> expected = simulatedMouse->receivedReports();
    const QList<QByteArray> received = realMouse->receivedReports();
    // A failed ASSERT inside useTheMouse() only leaves that function, and the test goes on.
    // Without this minimum, two runs that both stopped after the connect's 5 requests would
    // compare as equal.
    ASSERT_GE(expected.size(), 8); // connect (5), settings, macro blocks and commit, buttons
    // Not an ASSERT: when the counts differ, the loop still compares the common part and names the
    // requests that differ.
    EXPECT_EQ(received.size(), expected.size());
    for (qsizetype i = 0; i < std::min(received.size(), expected.size()); ++i)
        EXPECT_EQ(received[i].toHex(), expected[i].toHex()) << "request " << i;
    EXPECT_EQ(realMouse->state().config, simulatedMouse->state().config);
    EXPECT_EQ(realMouse->state().buttons, simulatedMouse->state().buttons);
    EXPECT_EQ(realMouse->state().macroMemory, simulatedMouse->state().macroMemory);
    EXPECT_EQ(realMouse->dpiValue(2), 1850);
    EXPECT_EQ(realMouse->commits(), 1);
}
