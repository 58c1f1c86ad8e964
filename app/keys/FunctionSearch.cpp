/*
 * Narrows a tab's groups and entries to those that match a typed keyword. tabSearch picks the two
 * tests for a tab, and filterGroups runs them on a keyword it normalises once through
 * searchKeyword. The result holds positions only, so it goes stale when the group list it was made
 * from is reordered.
 */
#include "keys/FunctionSearch.h"

#include "i18n/Translator.h"

namespace t3orb::keys {

namespace {

bool containsKeyword(const QString &text, const QString &keyword) {
    // Only the text is lower-cased, so a keyword with capitals would not match; it must come
    // through searchKeyword first.
    return text.toLower().contains(keyword);
}

} // namespace

QString searchKeyword(const QString &text) {
    return text.trimmed().toLower();
}

QList<FilteredGroup> filterGroups(const FunctionGroupList &groups, const QString &text,
                                  const GroupTest &groupTest, const EntryTest &entryTest) {
    const QString keyword = searchKeyword(text);
    QList<FilteredGroup> kept;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const FunctionGroup &group = groups[g];
        FilteredGroup filtered{g, {}};
        // A heading match or empty keyword skips the entry test and keeps even a group without
        // entries. Otherwise a group of three whose last entry alone matches yields {2}.
        const bool whole = keyword.isEmpty() || groupTest(group, keyword);
        for (qsizetype e = 0; e < group.keycodes.size(); ++e) {
            if (whole || entryTest(group.keycodes[e], keyword))
                filtered.entryPositions.append(e);
        }
        if (whole || !filtered.entryPositions.isEmpty())
            kept.append(std::move(filtered));
    }
    return kept;
}

TabSearch tabSearch(FunctionTab tab, Translator &translator) {
    // Translation runs on each call, not when the test is built.
    GroupTest groupTest = [&translator](const FunctionGroup &group, const QString &keyword) {
        return containsKeyword(translator.t(group.name), keyword);
    };
    if (tab == FunctionTab::KeyboardKeys) {
        return {std::move(groupTest), [](const FunctionEntry &entry, const QString &keyword) {
                    return containsKeyword(entry.name, keyword) ||
                           containsKeyword(entry.desc, keyword);
                }};
    }
    return {std::move(groupTest),
            [&translator](const FunctionEntry &entry, const QString &keyword) {
                return containsKeyword(translator.t(entry.name), keyword) ||
                       containsKeyword(translator.t(entry.desc), keyword);
            }};
}

} // namespace t3orb::keys
