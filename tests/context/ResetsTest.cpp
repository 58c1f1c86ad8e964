/*
 * Resets buttons and settings on a mouse whose macro list may include a rapid-fire macro, and
 * checks that list, buttons and frames stay in step. A button refers to its macro by position in
 * the list, so removing an entry shifts the ones behind it and the buttons that use them must be
 * renumbered. The shared setup fills the store, connects, assigns the buttons and then clears the
 * recorded frames, so the commands a test sees come from its own action.
 */
#include "ContextFixture.h"

#include "keys/actions/ResetKeys.h"
#include "macros/MacroJson.h"
#include "settings/actions/FactoryReset.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;

namespace {

// The macro holds a single mouse-down action. Without the second argument fireKey stays unset,
// which makes it an ordinary macro.
Macro macroNamed(const QString &name, std::optional<bool> fireKey = {}) {
    MacroAction click{
        0, MacroAction::MouseButton, QStringLiteral("0"), std::nullopt, QStringLiteral("mousedown"),
        10};
    return Macro{name, 0, {click}, {}, fireKey, {}};
}

// A connected mouse whose stored macros are [a, fire key, b], with button 3 on the fire key and
// button 4 on b.
struct WithMacros : ContextFixture {
    // Plugged in while the members are initialised, so the mouse is present when the constructor
    // body connects.
    std::shared_ptr<sim::VirtualMouse> mouse = plugMouse();
    WithMacros(bool withFireKey = true) {
        MacroList macros{macroNamed("a")};
        if (withFireKey)
            macros.append(macroNamed("Fire key", true));
        macros.append(macroNamed("b"));
        // Both values are stored before locateMouse() creates the session, so they are there
        // whenever the program first reads them.
        store.setValue(QStringLiteral("macro_20251124094022"), macroListToText(macros));
        store.setValue(QStringLiteral("fireKey_times"), QStringLiteral("5"));
        locateMouse();
        EXPECT_TRUE(connect());
        MouseKeyList keys = context().mouseKeys();
        keys[3] = MouseKey{3, 3, "Fire key", "", 0x70, 1, 0, 0};
        // The macro's position goes in the field after 0x70. In [a, fire key, b] b is at 2;
        // without the fire key the list is [a, b] and b is at 1.
        keys[4] = MouseKey{4, 4, "b", "", 0x70, withFireKey ? 2 : 1, 1, 0};
        context().setMouseKeys(keys);
        mouse->clearFrames();
    }
};

} // namespace

TEST(Resets, ResettingTheOnlyRapidFireButtonDeletesItsMacroAndRenumbers) {
    WithMacros f;
    DeviceContext &c = f.context();

    run(resetSingleKey(c, c.connectedMouse(), 3));

    EXPECT_EQ(c.mouseKeys()[3], (MouseKey{3, 3, "backward", "", 0x20, 0x08, 0, 0}));
    // Button 4 still plays b, but b moved up from position 2 to 1 when the fire key was removed.
    EXPECT_EQ(c.mouseKeys()[4].code1, 1);
    ASSERT_EQ(c.macro().macroList().size(), 2);
    EXPECT_EQ(c.macro().macroList()[1].name, "b");
    // The shortened macro list goes out first, then the buttons.
    const QList<int> commands = commandsReceived(*f.mouse);
    ASSERT_GE(commands.size(), 3);
    EXPECT_EQ(commands.first(), 0x0D);
    // First and last commands are compared separately, which leaves open how many frames the macro
    // data takes in between.
    EXPECT_EQ(commands.mid(commands.size() - 2), (QList<int>{0x10, 0x09}));
    EXPECT_EQ(f.mouse->macroEvents(1).size(), 1); // b now sits in slot 1 on the mouse
}

TEST(Resets, ResettingAButtonOnAnOrdinaryMacroKeepsTheMacro) {
    WithMacros f;
    DeviceContext &c = f.context();
    run(resetSingleKey(c, c.connectedMouse(), 4));
    EXPECT_EQ(c.macro().macroList().size(), 3);
    // One button write and no macro command: the list was not touched, so the mouse's copy still
    // fits.
    EXPECT_EQ(commandsReceived(*f.mouse), QList<int>{0x09});
    EXPECT_EQ(c.mouseKeys()[3].code1, 1);
}

TEST(Resets, FactoryResetWritesConfigLightingButtonsThenMacrosOnlyWithARapidFireMacro) {
    for (bool withFireKey : {true, false}) {
        WithMacros f(withFireKey);
        DeviceContext &c = f.context();
        MouseConfig changed = *c.mouseConfigInfo();
        changed.dpi1_value = 400;
        c.setMouseConfigInfo(changed);

        run(restoreFactorySettings(c, c.connectedMouse()));

        QList<int> commands = commandsReceived(*f.mouse);
        // 0x0D carries macro data and may appear several times, so it is taken out and the order
        // of the remaining commands compared.
        commands.removeAll(0x0D);
        EXPECT_EQ(commands, withFireKey ? (QList<int>{0x0F, 0x21, 0x09, 0x10})
                                        : (QList<int>{0x0F, 0x21, 0x09}))
            << withFireKey;
        EXPECT_EQ(c.mouseConfigInfo()->dpi1_value, 800);
        EXPECT_EQ(f.mouse->dpiValue(1), 800);
        // Two macros remain either way: three less the fire key, or the two ordinary ones
        // untouched.
        EXPECT_EQ(c.macro().macroList().size(), 2);
        EXPECT_FALSE(f.store.value(QStringLiteral("fireKey_times")));
    }
}

TEST(Resets, ResetAllButtonsRestoresTheLayoutAndDropsTheRapidFireMacro) {
    WithMacros f;
    DeviceContext &c = f.context();
    run(resetAllMouseKeys(c, c.connectedMouse()));

    EXPECT_EQ(c.mouseKeys(), loadDefaultConfig(c.deviceId())->keys);
    QList<int> commands = commandsReceived(*f.mouse);
    // Here the buttons go out first and the macros last, the reverse of resetting the single
    // rapid-fire button.
    EXPECT_EQ(commands.first(), 0x09);
    EXPECT_EQ(commands.last(), 0x10);
    EXPECT_EQ(c.macro().macroList().size(), 2);
}

TEST(Resets, ALanguageChangeRenamesTheRapidFireMacroAndItsButton) {
    WithMacros f;
    DeviceContext &c = f.context();
    c.setMouseKeys(c.mouseKeys()); // bound in the fixture
    f.translator.applyLanguage(QStringLiteral("zh_CN"));

    const QString name = f.translator.t(QStringLiteral("fireKey"));
    // Renamed in place: the macro is still at position 1, so the button's reference to it holds.
    EXPECT_EQ(c.macro().macroList()[1].name, name);
    EXPECT_EQ(c.mouseKeys()[3].keyName, name);
    // The button write follows on its own, with nothing to await. Waiting until the queue is idle
    // as well keeps the fixture from being torn down in the middle of it.
    ASSERT_TRUE(spinUntil([&] {
        return commandsReceived(*f.mouse).contains(0x09) &&
               !c.connectedMouse()->api.commandQueueWrapper().isFlushing;
    }));
}
