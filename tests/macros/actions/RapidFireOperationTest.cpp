/*
 * Checks the rapid-fire save from the settings down to what the mouse receives. A save puts a
 * generated macro of mouse clicks into the stored list, or replaces the one already there, points
 * the selected button at its position and remembers the settings. When a save is refused, the
 * tests expect the list and the mouse to be untouched. The last two tests cover the reading of
 * stored and typed settings, whose limits differ.
 */
#include "macros/MacroContextFixture.h"
#include "macros/MacrosLog.h"

#include "macros/MacroRules.h"
#include "macros/MacroStore.h"
#include "macros/actions/RapidFireOperation.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;
using namespace t3orb::testing;
using Event = sim::VirtualMouse::MacroEvent;

namespace {

// Selects the button first, since save takes its target from the context and not as an argument;
// -1 leaves no button selected.
rapidfire::SaveResult saveOn(MacroContext &f, int button, int interval, int count) {
    f.c().setSelKeyIndex(button);
    return run(rapidfire::save(f.c(), {interval, count}));
}

int fireKeyMacros(const MacroList &macros) {
    return int(std::count_if(macros.begin(), macros.end(), isFireKeyMacro));
}

} // namespace

TEST(RapidFire, Interval25Count0ClicksWhileHeld) {
    MacroContext f;
    EXPECT_EQ(saveOn(f, 1, 25, 0), rapidfire::SaveResult::Saved);

    const MacroList macros = f.c().macro().macroList();
    ASSERT_EQ(macros.size(), 1);
    EXPECT_EQ(macros[0].name, "Rapid-Fire Key");
    EXPECT_EQ(macros[0].type, 2);
    EXPECT_FALSE(macros[0].cycle.has_value());
    // The interval sits on the release, as the pause before the next click; the press before it
    // has a delay of 0.
    EXPECT_EQ(macros[0].actions[1],
              (MacroAction{1, 3, QStringLiteral("0"), {}, QStringLiteral("mouseup"), 25}));
    EXPECT_EQ(f.c().mouseKeys()[1], (MouseKey{1, 1, "Rapid-Fire Key", "", 0x70, 0, 0, 2}));
    EXPECT_EQ(f.mouseButton(1), (QList<int>{0x70, 0, 0, 2}));
    // The mouse plays a delay of 0 as its shortest, 2 ms.
    EXPECT_EQ(f.mouse->macroEvents(0),
              (QList<Event>{{3, true, false, 0x01, 2}, {3, false, true, 0x01, 25}}));
    EXPECT_EQ(f.store.value(rapidfire::DelayKey), "25");
    EXPECT_EQ(f.store.value(rapidfire::TimesKey), "0");
}

TEST(RapidFire, Interval10Count3ClicksThreeTimesWithoutAPauseAfterTheLast) {
    MacroContext f;
    EXPECT_EQ(saveOn(f, 2, 10, 3), rapidfire::SaveResult::Saved);

    EXPECT_EQ(f.c().macro().macroList()[0].type, 0);
    EXPECT_EQ(f.mouseButton(2), (QList<int>{0x70, 0, 0, 0}));
    // The first flag is true on a press, the second only on the final event. Three clicks make six
    // events, and the last release has the shortest delay, 2, since no click follows it.
    EXPECT_EQ(f.mouse->macroEvents(0), (QList<Event>{{3, true, false, 0x01, 2},
                                                     {3, false, false, 0x01, 10},
                                                     {3, true, false, 0x01, 2},
                                                     {3, false, false, 0x01, 10},
                                                     {3, true, false, 0x01, 2},
                                                     {3, false, true, 0x01, 2}}));
    const QList<MacroAction> actions = f.c().macro().macroList()[0].actions;
    ASSERT_EQ(actions.size(), 6);
    EXPECT_EQ(actions[4].id, 4);
    EXPECT_EQ(actions[5].delay, 0);
    // The table goes out before the buttons that point into it.
    const QList<int> commands = commandsReceived(*f.mouse);
    EXPECT_EQ(commands.first(), 0x0D);
    EXPECT_EQ(commands.last(), 0x09);
}

TEST(RapidFire, TwoButtonsShareOneMacroThatTakesTheLatestSettings) {
    // An older list may hold several rapid-fire macros: the first keeps its place, the others go.
    MacroList macros = namedMacros({"a"});
    macros.append(fireKeyMacro());
    macros.append(macroNamed("b", 3));
    macros.append(fireKeyMacro());
    MacroContext f(macros);
    f.bind(4, 2, 3, "b");
    // Button 5 points at the second rapid-fire macro, at position 3, which the save is about to
    // remove.
    f.bind(5, 3, 2, "Rapid-Fire Key");

    saveOn(f, 1, 40, 0);
    // This save rewrites the shared macro for button 1 as well: the count of 2 turns the type from
    // 2 to 0 on buttons 1, 3 and 5 alike.
    saveOn(f, 3, 15, 2);

    EXPECT_EQ(f.names(), (QStringList{"a", "Rapid-Fire Key", "b"}));
    EXPECT_EQ(fireKeyMacros(f.c().macro().macroList()), 1);
    for (int button : {1, 3, 5})
        EXPECT_EQ(f.mouseButton(button), (QList<int>{0x70, 1, 0, 0})) << button;
    EXPECT_EQ(f.mouseButton(4), (QList<int>{0x70, 2, 0, 3}));
    EXPECT_EQ(f.c().mouseKeys()[4].keyName, "b");
    // Two clicks of a press and a release each, with the 15 ms interval on the first release.
    EXPECT_EQ(f.mouse->macroEvents(1).size(), 4);
    EXPECT_EQ(f.mouse->macroEvents(1)[1].delay, 15);
}

TEST(RapidFire, ThirtyOneUserMacrosTakeTheRapidFireMacroAsTheLastSlotButNoMore) {
    QStringList names;
    for (int i = 0; i < 31; ++i)
        names << QStringLiteral("m%1").arg(i);
    MacroContext f(namedMacros(names));

    EXPECT_EQ(saveOn(f, 1, 10, 1), rapidfire::SaveResult::Saved);
    EXPECT_EQ(f.c().macro().macroList().size(), 32);
    EXPECT_EQ(userMacroCount(f.c().macro().macroList()), 31);
    // The user macros fill positions 0 to 30, which leaves position 31 for the rapid-fire one.
    EXPECT_EQ(f.mouseButton(1), (QList<int>{0x70, 31, 0, 0}));

    // A list already full of other macros has no slot left: nothing changes.
    MacroList full = namedMacros(names);
    full.append(macroNamed("32nd"));
    MacroContext g(full);
    const MouseKeyList keys = g.c().mouseKeys();
    EXPECT_EQ(saveOn(g, 1, 10, 1), rapidfire::SaveResult::ListFull);
    EXPECT_EQ(g.c().macro().macroList(), full);
    EXPECT_EQ(g.c().mouseKeys(), keys);
    // A refused save must not remember its settings, or the form would later offer values that
    // were never applied.
    EXPECT_FALSE(g.store.contains(rapidfire::DelayKey));
    EXPECT_TRUE(commandsReceived(*g.mouse).isEmpty());
}

TEST(RapidFire, NoButtonOrTheLeftButtonRefusesTheSave) {
    MacroContext f;
    EXPECT_EQ(saveOn(f, -1, 10, 1), rapidfire::SaveResult::NoButtonSelected);
    EXPECT_EQ(saveOn(f, 0, 10, 1), rapidfire::SaveResult::LeftButton);
    EXPECT_TRUE(f.c().macro().macroList().isEmpty());
    EXPECT_TRUE(commandsReceived(*f.mouse).isEmpty());
}

TEST(RapidFire, AListTheMouseCannotHoldIsRefusedAndChangesNothing) {
    Macro huge = macroNamed("huge");
    // Three clicks would add six more actions to these 494, and the resulting list is more than
    // the mouse holds.
    huge.actions = QList<MacroAction>(494, huge.actions[0]);
    MacroContext f({huge});
    const MouseKeyList keys = f.c().mouseKeys();
    MacrosLog log;

    EXPECT_EQ(saveOn(f, 1, 10, 3), rapidfire::SaveResult::DoesNotFit);
    ASSERT_FALSE(log.lines().isEmpty());
    EXPECT_TRUE(log.lines().last().startsWith(QStringLiteral("配置火力键失败:")));
    EXPECT_FALSE(f.store.contains(rapidfire::DelayKey));
    EXPECT_EQ(f.c().macro().macroList(), MacroList{huge});
    EXPECT_EQ(f.c().mouseKeys(), keys);
    EXPECT_TRUE(commandsReceived(*f.mouse).isEmpty());
}

TEST(RapidFire, WithoutAMouseTheSaveCountsAndIsRemembered) {
    MacroContext f;
    f.goOffline();
    // With no mouse to write to, the save still sets the binding in the profile and keeps both
    // settings.
    EXPECT_EQ(saveOn(f, 1, 30, 5), rapidfire::SaveResult::Saved);
    EXPECT_EQ(f.profileKeys()[1].type, 0x70);
    EXPECT_EQ(rapidfire::readSettings(f.store), (rapidfire::Settings{30, 5}));
}

TEST(RapidFire, RememberedSettingsAreTakenOnlyWithinTheirStoredBounds) {
    struct Case {
        const char *delay;
        const char *times;
        rapidfire::Settings expected;
    };
    // Each field falls back on its own, so "200000" gives 10 while "5" stays. The upper limits
    // 100000 and 10000 are themselves accepted; a fraction, a negative number, a word or an empty
    // text gives the default, 10 for the delay and 1 for the count.
    for (const Case &c :
         {Case{"200000", "5", {10, 5}}, Case{"100000", "10000", {100000, 10000}},
          Case{"0", "10001", {10, 1}}, Case{"12.5", "-1", {10, 1}}, Case{"abc", "", {10, 1}}}) {
        ContextFixture f;
        f.store.setValue(rapidfire::DelayKey, QString::fromUtf8(c.delay));
        f.store.setValue(rapidfire::TimesKey, QString::fromUtf8(c.times));
        EXPECT_EQ(rapidfire::readSettings(f.store), c.expected) << c.delay << " " << c.times;
    }
}

TEST(RapidFire, TypedFieldTextsAreClampedAndNeverEmpty) {
    EXPECT_EQ(rapidfire::intervalFromText("20000"), 16000);
    EXPECT_EQ(rapidfire::intervalFromText(""), 1);
    EXPECT_EQ(rapidfire::intervalFromText("0"), 1);
    // Even a number too long for an integer type counts as too large, not as unreadable, and ends
    // at the upper limit.
    EXPECT_EQ(rapidfire::intervalFromText("99999999999999999999999"), 16000);
    EXPECT_EQ(rapidfire::countFromText("150"), 100);
    EXPECT_EQ(rapidfire::countFromText(""), 0);
    EXPECT_EQ(rapidfire::countFromText("-4"), 0);
    EXPECT_EQ(rapidfire::countFromText("12"), 12);
}
