/*
 * Pins down the catalogue of functions a button can take: the groups each tab offers on each
 * operating system, the codes of chosen entries, the order of the flat list and the name stored
 * for an assignment. Whole tabs are compared through a reduced shape of name, kind and entry
 * count, while selected entries are compared field by field. A new entry therefore changes the
 * counts here as well as the catalogue.
 */
#include "keys/FunctionCatalogue.h"

#include "TranslatorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace t3orb;
using namespace t3orb::keys;

namespace {

// Lets a table row state a group in three values instead of listing its entries.
struct GroupShape {
    QString name;
    QString kind;
    qsizetype entries;
};

// Keeps the order of the groups, so two groups that swap places also fail the comparison.
QList<GroupShape> shapeOf(const FunctionGroupList &groups) {
    QList<GroupShape> shape;
    for (const FunctionGroup &group : groups)
        shape.append({group.name, group.type, group.keycodes.size()});
    return shape;
}

// QList's own comparison needs this, and EXPECT_EQ on two shape lists goes through it.
bool operator==(const GroupShape &a, const GroupShape &b) {
    return a.name == b.name && a.kind == b.kind && a.entries == b.entries;
}

// gtest finds this by argument lookup and prints a group as mouse/mouse/10 in a failure, rather
// than as raw bytes.
void PrintTo(const GroupShape &g, std::ostream *os) {
    *os << g.name.toStdString() << '/' << g.kind.toStdString() << '/' << g.entries;
}

// The result points into the given list, so the caller must keep that list alive and unchanged
// while using it. Gives null when the group or the entry is not there.
const FunctionEntry *findEntry(const FunctionGroupList &groups, const QString &groupName,
                               const QString &entryName) {
    for (const FunctionGroup &group : groups) {
        if (group.name != groupName)
            continue;
        for (const FunctionEntry &entry : group.keycodes) {
            if (entry.name == entryName)
                return &entry;
        }
    }
    return nullptr;
}

TEST(FunctionCatalogue, EachTabShowsTheGroupsOfTheOperatingSystem) {
    // Shared by the three keyboard rows below, because this tab does not depend on the operating
    // system.
    const QList<GroupShape> keyboard{
        {"kb_letters", "keyboard", 26},  {"kb_numbers", "keyboard", 10},
        {"kb_symbols", "keyboard", 11},  {"kb_fkeys", "keyboard", 12},
        {"kb_edit", "keyboard", 15},     {"kb_arrows", "keyboard", 4},
        {"kb_modifiers", "keyboard", 8}, {"kb_numpad", "keyboard", 17},
    };
    const struct {
        const char *name;
        FunctionTab tab;
        OperatingSystem os;
        QList<GroupShape> groups;
        bool expanded;
    } cases[] = {
        {"system keys, Windows",
         FunctionTab::SystemKeys,
         OperatingSystem::Windows,
         {{"mouse", "mouse", 10},
          {"multimedia", "media", 6},
          {"efficiency", "efficiency", 3},
          {"system", "system", 5}},
         true},
        {"system keys, Mac",
         FunctionTab::SystemKeys,
         OperatingSystem::Mac,
         {{"mouse", "mouse", 10}, {"multimedia", "media", 6}, {"system", "system", 2}},
         true},
        {"system keys, other",
         FunctionTab::SystemKeys,
         OperatingSystem::Other,
         {{"mouse", "mouse", 10}, {"multimedia", "media", 6}},
         true},
        {"commands, Windows",
         FunctionTab::Commands,
         OperatingSystem::Windows,
         {{"edit", "edit", 14}, {"Windows", "windows", 7}, {"efficiency", "efficiency", 3}},
         true},
        {"commands, Mac",
         FunctionTab::Commands,
         OperatingSystem::Mac,
         {{"edit", "edit", 12}, {"Mac", "mac", 7}},
         true},
        {"commands, other", FunctionTab::Commands, OperatingSystem::Other, {}, true},
        {"keyboard, Windows", FunctionTab::KeyboardKeys, OperatingSystem::Windows, keyboard, false},
        {"keyboard, Mac", FunctionTab::KeyboardKeys, OperatingSystem::Mac, keyboard, false},
        {"keyboard, other", FunctionTab::KeyboardKeys, OperatingSystem::Other, keyboard, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FunctionGroupList groups = groupsOfTab(c.tab, c.os);
        EXPECT_EQ(shapeOf(groups), c.groups);
        // The keyboard groups start folded and the others open. The commands tab for Other has no
        // groups, so its expanded value is not used.
        for (const FunctionGroup &group : groups)
            EXPECT_EQ(group.show, c.expanded) << group.name.toStdString();
    }
}

TEST(FunctionCatalogue, SectionsKeepTheirOwnShortcuts) {
    // Held in locals because findEntry returns pointers into these lists.
    const auto windows = commandGroups(OperatingSystem::Windows);
    const auto mac = commandGroups(OperatingSystem::Mac);

    const FunctionEntry *windowsCopy = findEntry(windows, "edit", "copy");
    ASSERT_TRUE(windowsCopy);
    // Both copy entries share their name, type and code2; they differ in the shown shortcut and in
    // code1, 0x01 here against 0x08 for the Mac.
    EXPECT_EQ(*windowsCopy, (FunctionEntry{"copy", "Ctrl + C", "", 0x10, 0x01, 0x06, 0x00}));
    const FunctionEntry *macCopy = findEntry(mac, "edit", "copy");
    ASSERT_TRUE(macCopy);
    EXPECT_EQ(*macCopy, (FunctionEntry{"copy", "Cmd + C", "", 0x10, 0x08, 0x06, 0x00}));

    // These two entries account for the edit group's 14 entries on Windows against 12 on the Mac.
    EXPECT_TRUE(findEntry(windows, "edit", "redo"));
    EXPECT_TRUE(findEntry(windows, "edit", "resetting"));
    EXPECT_FALSE(findEntry(mac, "edit", "redo"));
    EXPECT_FALSE(findEntry(mac, "edit", "resetting"));
}

// The order carries meaning: the label tests expect the earlier section to win when two share a
// record, as taskView does over the Mac's appSwitcher for 0x10, 0x08, 0x2B.
TEST(FunctionCatalogue, TheFlatListRunsThroughEverySectionInAFixedOrder) {
    const QList<FunctionEntry> flat = flatFunctionList();
    ASSERT_EQ(flat.size(), 176);
    EXPECT_EQ(flat.first(), (FunctionEntry{"A", "", "", 0x10, 0x00, 0x04, 0x00}));
    EXPECT_EQ(flat.last(), (FunctionEntry{"dpiSwitch", "", "", 0xF0, 0x01, 0x03, 0x00}));

    // Codes written as hex text arrive as bytes; every entry leaves code3 and lang empty.
    for (const FunctionEntry &entry : flat) {
        SCOPED_TRACE(entry.name.toStdString());
        EXPECT_TRUE(entry.lang.isEmpty());
        EXPECT_EQ(entry.code3, 0);
        for (int code : {entry.type, entry.code1, entry.code2}) {
            EXPECT_GE(code, 0);
            EXPECT_LE(code, 0xFF);
        }
    }
    // Gives the index of the first entry with this name, and with this desc if one is passed;
    // "copy" needs it because Windows and Mac both have one. An unknown name gives flat.size(),
    // one past the end, so index the list only with names known to be in it.
    const auto at = [&flat](const char *name, const char *desc = nullptr) {
        return std::find_if(flat.begin(), flat.end(),
                            [&](const FunctionEntry &e) {
                                // Names are compared as Latin-1, but desc as UTF-8 because it can
                                // hold Chinese text, as "Num ." does.
                                return e.name == QLatin1StringView(name) &&
                                       (!desc || e.desc == QString::fromUtf8(desc));
                            }) -
               flat.begin();
    };
    EXPECT_LT(at("taskView"), at("spotlight")); // Windows before Mac
    EXPECT_LT(at("copy", "Ctrl + C"), at("copy", "Cmd + C"));
    EXPECT_LT(at("spotlight"), at("forbidden")); // Mac before the "other" group
    EXPECT_LT(at("forbidden"), at("DPI +"));     // "other" before "dpi"
    EXPECT_EQ(flat[at("scrollDown")].code2, 0xFF);
    EXPECT_EQ(flat[at("Num .")], (FunctionEntry{"Num .", "小键盘 .", "", 0x10, 0, 0x63, 0}));
}

// Opens one group and empties another in the first list; the second must still have the folded
// letters and all 10 numbers. A shared list would carry one caller's changes over to the next.
TEST(FunctionCatalogue, EveryCallGivesFreshGroupsToChange) {
    FunctionGroupList first = keyboardKeyGroups();
    first[0].show = true;
    first[1].keycodes.clear();
    const FunctionGroupList second = keyboardKeyGroups();
    EXPECT_FALSE(second[0].show);
    EXPECT_EQ(second[1].keycodes.size(), 10);
}

using AssignedKeyNameTest = test::TranslatorFixture;

TEST_F(AssignedKeyNameTest, OnlyTheSystemKeysTabStoresTheTranslatedName) {
    // Copied by value, since the list returned by the call is gone at the end of the statement and
    // a reference into it would dangle. Index 0 is the first of the ten mouse entries, index 9 the
    // last.
    const FunctionEntry left = systemKeyGroups(OperatingSystem::Other)[0].keycodes[0];
    const FunctionEntry dpi = systemKeyGroups(OperatingSystem::Other)[0].keycodes[9];
    const FunctionEntry cut = commandGroups(OperatingSystem::Windows)[0].keycodes[0];
    const FunctionEntry a = keyboardKeyGroups()[0].keycodes[0];

    EXPECT_EQ(assignedKeyName(FunctionTab::SystemKeys, left, translator), "Left Button");
    EXPECT_EQ(assignedKeyName(FunctionTab::SystemKeys, dpi, translator), "DPI");
    // The commands tab passes the catalogue name through untranslated, so it stays "cut" in any
    // language.
    EXPECT_EQ(assignedKeyName(FunctionTab::Commands, cut, translator), "cut");
    EXPECT_EQ(assignedKeyName(FunctionTab::KeyboardKeys, a, translator), "A");

    translator.applyLanguage(QStringLiteral("zh_CN"));
    // The same entry gives another name after the switch: the translation happens at the call, and
    // the entry itself holds no translated text.
    EXPECT_EQ(assignedKeyName(FunctionTab::SystemKeys, left, translator), "左键");
}

} // namespace
