#pragma once

#include "keys/FunctionCatalogue.h"

#include <QList>
#include <QString>

#include <functional>

namespace t3orb {
class Translator;
}

namespace t3orb::keys {

// A group kept by a search, named by positions in the unfiltered list, so that a tab's expand
// flags and its highlighted entry, which are kept on the unfiltered list, survive a change of
// keyword. Searching never expands a group: the flags stay where they are.
struct FilteredGroup {
    qsizetype position = 0;          // in the tab's group list
    QList<qsizetype> entryPositions; // in that group's keycodes, in order

    bool operator==(const FilteredGroup &) const = default;
};

// Tests receive the keyword trimmed and lower-cased.
using GroupTest = std::function<bool(const FunctionGroup &, const QString &keyword)>;
using EntryTest = std::function<bool(const FunctionEntry &, const QString &keyword)>;

// The search text as the tests compare it: trimmed and lower-cased.
QString searchKeyword(const QString &text);

// An empty keyword keeps everything. Otherwise a group whose heading passes `groupTest` stays
// whole, any other keeps the entries that pass `entryTest`, and a group left empty is dropped.
QList<FilteredGroup> filterGroups(const FunctionGroupList &groups, const QString &text,
                                  const GroupTest &groupTest, const EntryTest &entryTest);

struct TabSearch {
    GroupTest groupTest;
    EntryTest entryTest;
};

// The search rules of a tab: headings are always matched translated; entries by their translated
// name and desc, except in the keyboard tab, which matches the untranslated name and desc (so its
// Chinese descriptions find keys in every language). The tests keep a reference to `translator`.
TabSearch tabSearch(FunctionTab tab, Translator &translator);

} // namespace t3orb::keys
