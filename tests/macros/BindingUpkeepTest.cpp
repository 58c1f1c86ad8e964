/*
 * Checks how remapBindings keeps the buttons' macro bindings in step with a macro list that has
 * changed. Each test takes the eight keys of the default layout, binds some of them to list
 * positions, and passes them on with the old list, the new list and a rule that says what
 * happened: deleted, edited, or appended by the creator or an import. The returned keys are then
 * compared with the expected ones. A binding refers to its macro by position, so removing a macro
 * also affects the bindings to those behind it.
 */
#include "macros/BindingUpkeep.h"

#include "MacroSamples.h"
#include "i18n/Translator.h"
#include "protocol/DeviceLayout.h"
#include "store/LocalStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace t3orb;
using t3orb::testing::macroNamed;

namespace {

// code1 holds the position in the macro list, code2 the repeat count and code3 the loop mode. The
// other fields stay those of button, so comparing whole keys also reveals an unwanted change to
// one of them.
MouseKey macroBinding(const MouseKey &button, int position, const QString &name, int loopMode,
                      int count = 1) {
    MouseKey key = button;
    key.type = assignment::macro;
    key.code1 = position;
    key.code2 = count;
    key.code3 = loopMode;
    key.keyName = name;
    return key;
}

class BindingUpkeep : public ::testing::Test {
protected:
    void SetUp() override {
        const auto defaults = loadDefaultConfig(QStringLiteral("20251124094022"));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on the
        // eight keys.
        ASSERT_TRUE(defaults);
        layoutKeys = defaults->keys;
        ASSERT_EQ(layoutKeys.size(), 8);
        // The language has to be set before the defaults are built, because their names come from
        // the translator; the tests expect English ones such as "Back".
        translator.applyLanguage(QStringLiteral("en_US"));
        defaultAssignments = DefaultAssignments::from(*defaults, translator);
    }

    // The order of these members matters: the store needs the directory and the translator needs
    // the store. Destruction runs in reverse, so the store is gone before its directory is
    // removed.
    QTemporaryDir dir;
    LocalStore localStore{dir.filePath(QStringLiteral("store.sqlite"))};
    Translator translator{localStore};
    MouseKeyList layoutKeys;
    DefaultAssignments defaultAssignments;
    // The types 2, 3 and 4 all differ, so a binding that takes its mode from the wrong macro is
    // noticed.
    const MacroList three{macroNamed("zero", 2), macroNamed("one", 3), macroNamed("two", 4)};
};

TEST_F(BindingUpkeep, DeletingAMacroRestoresItsButtonsAndRenumbersTheRest) {
    MouseKeyList keys = layoutKeys;
    keys[1] = macroBinding(layoutKeys[1], 0, "zero", 2);
    keys[3] = macroBinding(layoutKeys[3], 1, "one", 3);
    keys[6] = macroBinding(layoutKeys[6], 2, "two", 4, 0);
    keys[7] = macroBinding(layoutKeys[7], 9, "Macro10", 0); // stale: beyond the list
    const MacroList after{three[0], three[2]};

    const MouseKeyList result =
        remapBindings(keys, three, after, macrochange::Deleted{{1}, defaultAssignments});

    // Position 0 lies before the deleted one and keeps its number.
    EXPECT_EQ(result[1], keys[1]);
    // The restored key is the layout's, except that it carries the translated name.
    MouseKey back = layoutKeys[3];
    back.keyName = QStringLiteral("Back");
    EXPECT_EQ(result[3], back);
    // Position 2 moves down by one to 1, while name, mode and the count of 0 are kept.
    EXPECT_EQ(result[6], macroBinding(layoutKeys[6], 1, "two", 4, 0));
    // The stale position 9 is left alone and not shifted to 8.
    EXPECT_EQ(result[7], keys[7]);
    for (int other : {0, 2, 4, 5})
        EXPECT_EQ(result[other], layoutKeys[other]);
}

TEST_F(BindingUpkeep, ADeletedMacroGivesEveryButtonItsOwnDefault) {
    MouseKeyList keys = layoutKeys;
    for (int i = 1; i < keys.size(); ++i)
        keys[i] = macroBinding(layoutKeys[i], 0, "zero", 2);
    // Positions outside the list and repeats are ignored.
    const MouseKeyList result = remapBindings(
        keys, three, {three[1], three[2]}, macrochange::Deleted{{0, 0, 7, -1}, defaultAssignments});

    // Indexed by button; the first name only fills position 0, as the loop starts at 1.
    const QStringList names{"Left Button", "Right Button", "Middle Button", "Back", "Forward"};
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(result[i].type, 0x20);
        EXPECT_EQ(result[i].code1, layoutKeys[i].code1);
        EXPECT_EQ(result[i].keyName, names[i]);
    }
    // The DPI button and the scroll directions come back exactly as the layout has them.
    EXPECT_EQ(result[5], layoutKeys[5]);
    EXPECT_EQ(result[5].type, 0x21);
    EXPECT_EQ(result[5].code1, 0x55);
    EXPECT_EQ(result[5].keyName, QStringLiteral("DPI"));
    EXPECT_EQ(result[6], layoutKeys[6]);
    EXPECT_EQ(result[7], layoutKeys[7]);
}

TEST_F(BindingUpkeep, DeletingSeveralShiftsEachSurvivorByTheDeletionsBeforeIt) {
    const MacroList five{macroNamed("a"), macroNamed("b"), macroNamed("c"), macroNamed("d", 0),
                         macroNamed("e", 3)};
    MouseKeyList keys = layoutKeys;
    keys[1] = macroBinding(layoutKeys[1], 3, "d", 0);
    keys[2] = macroBinding(layoutKeys[2], 4, "e", 3);
    // The survivors of deleting positions 2 and 0, listed out of order below. Both lie before "d"
    // and "e", so 3 becomes 1 and 4 becomes 2.
    const MacroList after{five[1], five[3], five[4]};
    const MouseKeyList result =
        remapBindings(keys, five, after, macrochange::Deleted{{2, 0}, defaultAssignments});
    EXPECT_EQ(result[1], macroBinding(layoutKeys[1], 1, "d", 0));
    EXPECT_EQ(result[2], macroBinding(layoutKeys[2], 2, "e", 3));
}

TEST_F(BindingUpkeep, EditsAndAppendsFollowTheirOwnRows) {
    MouseKeyList keys = layoutKeys;
    keys[1] = macroBinding(layoutKeys[1], 0, "zero", 2, 0);
    keys[2] = macroBinding(layoutKeys[2], 1, "old name", 2, 0);
    keys[3] = macroBinding(layoutKeys[3], 3, "stale", 4, 0); // beyond the old list

    MacroList edited = three;
    edited[0].type = 3; // changed elsewhere, e.g. by an earlier save
    edited[1].name = QStringLiteral("renamed");
    edited[1].type = 0;
    edited[1].cycle = 7;

    MacroList appended = edited;
    // The new macro lands on position 3, to which the stale binding of button 3 already points.
    // The creator's rule leaves that binding alone, whereas the import's rule gives it the new
    // name and mode.
    appended.append(macroNamed("four", 4));

    struct Row {
        const char *change;
        MacroList oldList;
        MacroList newList;
        MacroChangeRule rule;
        MouseKey button1, button2, button3;
    };
    // macroBinding takes the mode before the count: 0, 7 in the first row are the edited type 0
    // and cycle 7.
    const QList<Row> rows{
        // The edited macro's buttons take its name, count and mode; others only their mode.
        {"edited", three, edited, macrochange::Edited{1},
         macroBinding(layoutKeys[1], 0, "zero", 3, 0),
         macroBinding(layoutKeys[2], 1, "renamed", 0, 7), keys[3]},
        // The creator refreshes modes of macros that were there before, names stay.
        {"creator", edited, appended, macrochange::AppendedByCreator{},
         macroBinding(layoutKeys[1], 0, "zero", 3, 0),
         macroBinding(layoutKeys[2], 1, "old name", 0, 0), keys[3]},
        // An import refreshes mode and name of every binding the new list covers.
        {"import", edited, appended, macrochange::AppendedByImport{},
         macroBinding(layoutKeys[1], 0, "zero", 3, 0),
         macroBinding(layoutKeys[2], 1, "renamed", 0, 0),
         macroBinding(layoutKeys[3], 3, "four", 4, 0)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.change);
        // Each row starts from the same keys, as the result goes into a new list.
        const MouseKeyList result = remapBindings(keys, row.oldList, row.newList, row.rule);
        EXPECT_EQ(result[1], row.button1);
        EXPECT_EQ(result[2], row.button2);
        EXPECT_EQ(result[3], row.button3);
        for (int other : {0, 4, 5, 6, 7})
            EXPECT_EQ(result[other], keys[other]);
    }
}

} // namespace
