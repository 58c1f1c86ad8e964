/*
 * Checks the function search at two levels: filterGroups alone, with hand-written groups and plain
 * substring tests, and filterGroups fed with the pair of tests that tabSearch builds for a tab.
 * Results are positions rather than copies, so an expected value reads {group, {entries}}. The tab
 * tests run the built-in group lists through the fixture's translator, which starts in English, so
 * their expected numbers depend on the order of entries in those lists.
 */
#include "keys/FunctionSearch.h"

#include "TranslatorFixture.h"

#include <gtest/gtest.h>

using namespace t3orb;
using namespace t3orb::keys;

namespace {

using Kept = QList<FilteredGroup>;

// Every group of a list with all its entries: what an empty keyword keeps.
Kept everything(const FunctionGroupList &groups) {
    // Positions count up in both loops, so comparing with this list also fixes the order of the
    // results. Groups of 3, 2, 0 and 1 entries give {0,{0,1,2}}, {1,{0,1}}, {2,{}}, {3,{0}}; a
    // group without entries is still listed.
    Kept all;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        FilteredGroup group{g, {}};
        for (qsizetype e = 0; e < groups[g].keycodes.size(); ++e)
            group.entryPositions.append(e);
        all.append(group);
    }
    return all;
}

FunctionEntry named(const char *name) {
    FunctionEntry entry;
    entry.name = QString::fromUtf8(name);
    return entry;
}

TEST(FilterGroups, KeepsMatchingHeadingsWholeAndOtherwiseOnlyMatchingEntries) {
    const FunctionGroupList groups{
        {"kind", "fruit", true, {named("apple"), named("pear"), named("grape")}},
        {"kind", "vegetable", true, {named("leek"), named("apple-sized pea")}},
        {"kind", "empty fruit", true, {}},
        {"kind", "stone", true, {named("granite")}},
    };
    // This test and the next compare case-sensitively, so the "  APPLE " case passes only when
    // filterGroups hands them the trimmed, lower-cased keyword.
    const GroupTest heading = [](const FunctionGroup &g, const QString &keyword) {
        return g.name.contains(keyword);
    };
    const EntryTest entry = [](const FunctionEntry &e, const QString &keyword) {
        return e.name.contains(keyword);
    };
    // Where no heading matches, only matching entries stay, at their original positions: "gra"
    // finds grape as entry 2 of group 0 and granite as entry 0 of group 3, and groups 1 and 2
    // vanish without shifting those numbers.
    const struct {
        const char *keyword;
        Kept kept;
    } cases[] = {
        {"", everything(groups)},
        {"   ", everything(groups)},
        {"fruit", {{0, {0, 1, 2}}, {2, {}}}}, // a matching heading keeps even an empty group
        {"  APPLE ", {{0, {0}}, {1, {1}}}},   // trimmed and lower-cased before the tests
        {"gra", {{0, {2}}, {3, {0}}}},
        {"pea", {{0, {1}}, {1, {1}}}},
        {"nothing", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keyword);
        EXPECT_EQ(filterGroups(groups, QString::fromUtf8(c.keyword), heading, entry), c.kept);
    }
}

using TabSearchTest = test::TranslatorFixture;

TEST_F(TabSearchTest, EachTabMatchesTheTextsItShows) {
    // The cases below refer to these lists instead of copying them, so the lists have to be locals
    // that outlive the table.
    const auto systemKeys = systemKeyGroups(OperatingSystem::Windows);
    const auto keyboard = keyboardKeyGroups();
    const auto commands = commandGroups(OperatingSystem::Windows);
    // A case that matches a heading expects the whole group, cut out of everything() with
    // mid(position, 1); a case that matches entries lists their positions.
    const struct {
        const char *name;
        FunctionTab tab;
        const FunctionGroupList &groups;
        const char *keyword;
        Kept kept;
    } cases[] = {
        {"keyboard: a Chinese description",
         FunctionTab::KeyboardKeys,
         keyboard,
         "回车",
         {{4, {0}}}},
        {"keyboard: a heading", FunctionTab::KeyboardKeys, keyboard, "Letters",
         everything(keyboard).mid(0, 1)},
        {"keyboard: an English description",
         FunctionTab::KeyboardKeys,
         keyboard,
         "backslash",
         {{2, {4}}}},
        {"keyboard: names stay untranslated",
         FunctionTab::KeyboardKeys,
         keyboard,
         "ctrl",
         {{6, {0, 4}}}},
        {"system keys: translated names",
         FunctionTab::SystemKeys,
         systemKeys,
         "scroll",
         {{0, {5, 6, 7, 8}}}},
        {"system keys: a literal name", FunctionTab::SystemKeys, systemKeys, "dpi", {{0, {9}}}},
        {"system keys: a translated heading", FunctionTab::SystemKeys, systemKeys, "multimedia",
         everything(systemKeys).mid(1, 1)},
        {"system keys: the key itself is not searched",
         FunctionTab::SystemKeys,
         systemKeys,
         "playpause",
         {}},
        {"commands: a shortcut", FunctionTab::Commands, commands, "ctrl + x", {{0, {0}}}},
        {"commands: a literal heading",
         FunctionTab::Commands,
         commands,
         "windows",
         {{1, {0, 1, 2, 3, 4, 5, 6}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TabSearch search = tabSearch(c.tab, translator);
        const Kept kept = filterGroups(c.groups, QString::fromUtf8(c.keyword), search.groupTest,
                                       search.entryTest);
        EXPECT_EQ(kept, c.kept);
    }
}

TEST_F(TabSearchTest, SearchFollowsTheLanguageExceptInTheKeyboardTab) {
    const auto systemKeys = systemKeyGroups(OperatingSystem::Other);
    const auto keyboard = keyboardKeyGroups();
    // The tests are built anew on each call, so every search below uses the language set at that
    // moment.
    const auto find = [this](FunctionTab tab, const FunctionGroupList &groups, const char *text) {
        const TabSearch search = tabSearch(tab, translator);
        return filterGroups(groups, QString::fromUtf8(text), search.groupTest, search.entryTest);
    };

    EXPECT_EQ(find(FunctionTab::SystemKeys, systemKeys, "左键"), Kept{});
    translator.applyLanguage(QStringLiteral("zh_CN"));
    EXPECT_EQ(find(FunctionTab::SystemKeys, systemKeys, "左键"), (Kept{{0, {0}}}));
    // The English word found nothing here because the switch replaced the searched text instead of
    // adding to it; the keyboard tab on the next line still answers to an English name.
    EXPECT_EQ(find(FunctionTab::SystemKeys, systemKeys, "left"), Kept{});
    EXPECT_EQ(find(FunctionTab::KeyboardKeys, keyboard, "pagedown"), (Kept{{4, {10}}}));
}

TEST_F(TabSearchTest, PositionsAndExpandFlagsSurviveAChangeOfKeyword) {
    FunctionGroupList commands = commandGroups(OperatingSystem::Windows);
    commands[1].show = false; // the user collapsed "Windows"
    const TabSearch search = tabSearch(FunctionTab::Commands, translator);
    // The list is captured by reference, so the final check on the collapsed flag looks at the
    // very list that was searched.
    const auto filter = [&](const char *text) {
        return filterGroups(commands, QString::fromUtf8(text), search.groupTest, search.entryTest);
    };

    // The highlighted entry (Windows group, "Lock Screen") keeps its position as results narrow.
    EXPECT_EQ(filter("lo"), (Kept{{0, {9}}, {1, {1, 2}}, {2, {1}}}));
    // The longer keyword drops the other matches of "lo", yet "Lock Screen" is still entry 2 of
    // group 1, so a stored position needs no translation between searches.
    EXPECT_EQ(filter("lock"), (Kept{{1, {2}}}));
    EXPECT_EQ(filter("no such function"), Kept{});
    EXPECT_EQ(filter(""), everything(commands));
    EXPECT_FALSE(commands[1].show); // the search neither expanded nor lost the collapse
}

} // namespace
