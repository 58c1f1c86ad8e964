/*
 * Tests the operations behind the macro list: binding a macro to the selected button, deleting,
 * and importing. Each one changes the program's list and keys, the stored profile and the mouse
 * together, so the tests compare those places after running it. MacroContext sets up the list and
 * a virtual mouse whose received commands are recorded. Where nothing should be written, that
 * record must be empty.
 */
#include "macros/MacroContextFixture.h"
#include "macros/MacrosLog.h"

#include "macros/MacroStore.h"
#include "macros/actions/MacroListOperations.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::test;
using namespace t3orb::testing;
using Event = sim::VirtualMouse::MacroEvent;

namespace {

// Makes the content of an import file: macros named prefix0, prefix1 and so on, with loop mode 3
// and no actions.
QByteArray macroArray(int count, const QString &prefix) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i) {
        array.push_back({{"name", (prefix + QString::number(i)).toStdString()},
                         {"type", 3},
                         {"actions", nlohmann::ordered_json::array()}});
    }
    return QByteArray::fromStdString(array.dump());
}

} // namespace

TEST(MacroListOperations, AClickBindsTheMacroWithItsRepeatCountAndMarksItActive) {
    MacroList macros = namedMacros({"a", "b"});
    // Loop mode 0 with a count of 7, to see both numbers arrive in the binding.
    macros[1].type = 0;
    macros[1].cycle = 7;
    macros[0].active = true;
    MacroContext f(macros);
    f.c().setSelKeyIndex(3);

    EXPECT_EQ(run(bindMacroToSelected(f.c(), 1)), MacroBindResult::Bound);
    const MouseKey bound = f.c().mouseKeys()[3];
    // The last four values go to the mouse: 0x70 for a macro, position 1, repeat count 7, loop
    // mode 0.
    EXPECT_EQ(bound, (MouseKey{3, 3, "b", "", 0x70, 1, 7, 0}));
    EXPECT_EQ(f.profileKeys()[3], bound);
    EXPECT_EQ(f.mouseButton(3), (QList<int>{0x70, 1, 7, 0}));
    EXPECT_EQ(f.c().macro().macroList()[0].active, false);
    EXPECT_EQ(f.c().macro().macroList()[1].active, true);

    // Without a repeat count the binding counts once; without a button only the mark moves.
    run(bindMacroToSelected(f.c(), 0));
    EXPECT_EQ(f.mouseButton(3), (QList<int>{0x70, 0, 1, 2}));
    f.c().setSelKeyIndex(-1);
    // Forgets the commands of the two bindings above, so the check below sees the third call
    // alone.
    f.mouse->clearFrames();
    EXPECT_EQ(run(bindMacroToSelected(f.c(), 1)), MacroBindResult::MarkedOnly);
    EXPECT_EQ(f.c().macro().macroList()[1].active, true);
    EXPECT_TRUE(commandsReceived(*f.mouse).isEmpty());
}

TEST(MacroListOperations, TheLeftButtonRefusesAMacroAndNothingChanges) {
    MacroContext f(namedMacros({"a"}));
    f.c().setSelKeyIndex(0);
    const MouseKeyList keys = f.c().mouseKeys();

    EXPECT_EQ(run(bindMacroToSelected(f.c(), 0)), MacroBindResult::LeftButtonRefused);
    EXPECT_EQ(f.c().mouseKeys(), keys);
    // The mark is still unset, not false: a refused click must not even clear marks.
    EXPECT_FALSE(f.c().macro().macroList()[0].active.has_value());
    EXPECT_TRUE(commandsReceived(*f.mouse).isEmpty());
}

// A list stored before imports and saves had to fit: the mouse never took it, so a binding to
// its later macros would name a slot the mouse does not have.
TEST(MacroListOperations, AListTheMouseCannotHoldBindsNothing) {
    MacroList macros = namedMacros({"a", "b"});
    // Gives the list 2 * 300 = 600 key actions. The size of the whole list decides, since the
    // macros share one memory.
    for (Macro &macro : macros)
        macro.actions = QList<MacroAction>(300, keyAction("k", "KeyA", "keydown"));
    MacroContext f(macros);
    f.c().setSelKeyIndex(3);
    const MouseKeyList keys = f.c().mouseKeys();

    EXPECT_EQ(run(bindMacroToSelected(f.c(), 1)), MacroBindResult::DoesNotFit);
    EXPECT_EQ(f.c().mouseKeys(), keys);
    // Neither binding nor mark: unlike a click without a selected button, this one leaves the list
    // as it was.
    EXPECT_FALSE(f.c().macro().macroList()[1].active.has_value());
    EXPECT_TRUE(commandsReceived(*f.mouse).isEmpty());
}

TEST(MacroListOperations, DeletingAMacroGivesItsButtonsTheDefaultAndRenumbersTheRest) {
    MacroList macros = namedMacros({"a", "b", "c"});
    // Differs from the mode bound below, to show that surviving bindings are refreshed from their
    // macro.
    macros[2].type = 3;
    MacroContext f(macros);
    f.bind(1, 0, 2, "a");
    f.bind(3, 1, 2, "b");
    // Carries an outdated name and mode on purpose; both must be corrected along with the
    // position.
    f.bind(4, 2, 2, "old name");
    f.bind(5, 1, 2, "b"); // the DPI button gets its layout record back

    EXPECT_EQ(run(deleteMacros(f.c(), {1})), 1);

    EXPECT_EQ(f.names(), (QStringList{"a", "c"}));
    const MouseKeyList keys = f.c().mouseKeys();
    // "a" sits before the deleted macro, so its binding stays as it was.
    EXPECT_EQ(keys[1], (MouseKey{1, 1, "a", "", 0x70, 0, 0, 2}));
    // The deleted macro's button falls back to its default, named in the current language.
    EXPECT_EQ(keys[3], (MouseKey{3, 3, f.c().t("backward"), "", 0x20, 0x08, 0, 0}));
    // "c" moved from position 2 to 1, and the binding follows with its name and loop mode 3.
    EXPECT_EQ(keys[4], (MouseKey{4, 4, "c", "", 0x70, 1, 0, 3}));
    EXPECT_EQ(keys[5], (MouseKey{5, 5, "DPI", "", 0x21, 0x55, 0, 0}));
    EXPECT_EQ(f.profileKeys(), keys);
    // The shorter table goes out first, then the buttons that point into it.
    const QList<int> commands = commandsReceived(*f.mouse);
    ASSERT_FALSE(commands.isEmpty());
    // 0x0D carries the macro table and 0x09 the buttons. In the other order, a button could point
    // at a slot that still holds another macro.
    EXPECT_EQ(commands.first(), 0x0D);
    EXPECT_EQ(commands.last(), 0x09);
    EXPECT_EQ(f.mouseButton(4), (QList<int>{0x70, 1, 0, 3}));
    // Slot 1 now holds the two events of "c", and the old slot 2 must be empty.
    EXPECT_EQ(f.mouse->macroEvents(1).size(), 2);
    EXPECT_TRUE(f.mouse->macroEvents(2).isEmpty());
}

TEST(MacroListOperations, ABatchDeleteTakesTheValidPositionsAndNoneWritesNothing) {
    MacroContext f(namedMacros({"a", "b", "c", "d"}));
    f.bind(4, 3, 2, "d");

    // Neither position exists, so the count is 0 and the mouse hears nothing.
    EXPECT_EQ(run(deleteMacros(f.c(), {7, -1})), 0);
    EXPECT_TRUE(commandsReceived(*f.mouse).isEmpty());

    // The repeated 2 counts once and 9 is ignored. "a" and "c" go, and with two macros gone before
    // it, "d" moves from position 3 to 1.
    EXPECT_EQ(run(deleteMacros(f.c(), {2, 0, 9, 2})), 2);
    EXPECT_EQ(f.names(), (QStringList{"b", "d"}));
    EXPECT_EQ(f.mouseButton(4), (QList<int>{0x70, 1, 0, 2}));
}

TEST(MacroListOperations, AnImportStopsAtTheLimitWritesTheTableAndRefreshesTheBindings) {
    MacroList macros = namedMacros({"a", "b"});
    macros.append(fireKeyMacro());
    MacroContext f(macros);
    // Wrong name and loop mode for "b": the import refreshes existing bindings too, even where
    // positions don't change.
    f.bind(3, 1, 0, "stale");
    f.bind(4, 2, 2, "Rapid-Fire Key");

    const MacroImportOutcome outcome =
        run(importMacros(f.c(), macroArray(40, "m"), QStringLiteral("set.JSON")));

    EXPECT_EQ(outcome.status, MacroImportOutcome::Status::Imported);
    // The list holds 32 macros at most: three are there, so 29 of the 40 fit and the others are
    // left out.
    EXPECT_EQ(outcome.importedCount, 29);
    EXPECT_TRUE(outcome.limitReached);
    ASSERT_EQ(f.c().macro().macroList().size(), 32);
    EXPECT_EQ(f.c().mouseKeys()[3], (MouseKey{3, 3, "b", "", 0x70, 1, 0, 2}));
    EXPECT_EQ(f.mouseButton(3), (QList<int>{0x70, 1, 0, 2}));
    const QList<int> commands = commandsReceived(*f.mouse);
    EXPECT_EQ(commands.first(), 0x0D);
    EXPECT_EQ(commands.last(), 0x09);
    // Imported macros are appended, so position 2 is unchanged.
    EXPECT_EQ(f.mouse->macroEvents(2).size(), 2); // the rapid-fire macro kept its slot
}

TEST(MacroListOperations, AFileThatOffersNoMacroChangesNothing) {
    MacroContext f(namedMacros({"a"}));
    // An empty list counts as a parsing failure, as does broken JSON. The same empty list in a
    // .txt file is refused for its name instead.
    for (const auto &[bytes, name, status] :
         {std::tuple{QByteArray("[]"), QStringLiteral("x.json"),
                     MacroImportOutcome::Status::ParsingFailure},
          std::tuple{QByteArray("{"), QStringLiteral("x.json"),
                     MacroImportOutcome::Status::ParsingFailure},
          std::tuple{QByteArray("[]"), QStringLiteral("x.txt"),
                     MacroImportOutcome::Status::NotAMacroFile}}) {
        EXPECT_EQ(run(importMacros(f.c(), bytes, name)).status, status) << name.toStdString();
    }
    EXPECT_EQ(f.names(), QStringList{"a"});
    EXPECT_TRUE(commandsReceived(*f.mouse).isEmpty());
}

TEST(MacroListOperations, WithoutAMouseTheListKeysAndProfileStillChange) {
    MacroContext f(namedMacros({"a", "b"}));
    f.bind(3, 1, 2, "b");
    // Comes after the binding, so that there is a position to correct without a mouse.
    f.goOffline();

    EXPECT_EQ(run(deleteMacros(f.c(), {0})), 1);
    // "b" moved from position 1 to 0, and keys and profile must both follow even though no write
    // can go out.
    EXPECT_EQ(f.c().mouseKeys()[3].code1, 0);
    EXPECT_EQ(f.profileKeys()[3].code1, 0);
    EXPECT_TRUE(commandsReceived(*f.mouse).isEmpty());
}
