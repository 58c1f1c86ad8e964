#pragma once

#include "keys/OperatingSystem.h"

#include <QList>
#include <QString>

namespace t3orb {
class Translator;
}

namespace t3orb::keys {

// One function the user can assign to a button, with the four bytes the mouse stores for it.
struct FunctionEntry {
    QString name; // a translation key, or a literal key label where there is none ("A", "DPI +")
    QString desc; // a shortcut ("Ctrl + X"), a key description, or empty
    QString lang; // always empty
    int type = 0;
    int code1 = 0;
    int code2 = 0;
    int code3 = 0;

    bool operator==(const FunctionEntry &) const = default;
};

// A heading of the assignment panel with its entries.
struct FunctionGroup {
    QString type; // group kind: "keyboard", "mouse", "media", "windows", "efficiency", "system",
                  // "edit", "mac", "other", "dpi"
    QString name; // translation key of the heading, or a literal ("Windows", "Mac")
    bool show = true; // expanded
    QList<FunctionEntry> keycodes;

    bool operator==(const FunctionGroup &) const = default;
};

using FunctionGroupList = QList<FunctionGroup>;

// The three tabs of the assignment panel.
enum class FunctionTab { SystemKeys, KeyboardKeys, Commands };

// The groups of each tab, expanded or collapsed as the tab first shows them. Every call returns
// fresh groups that the tab may change (expand flags).
FunctionGroupList systemKeyGroups(OperatingSystem os = hostOperatingSystem());
FunctionGroupList keyboardKeyGroups();
FunctionGroupList commandGroups(OperatingSystem os = hostOperatingSystem());
FunctionGroupList groupsOfTab(FunctionTab tab, OperatingSystem os = hostOperatingSystem());

// The translation key of a tab's label ("systemKey", "keyboardKey", "order").
QString tabLabelKey(FunctionTab tab);

// The keyName a button takes when `entry` is assigned from `tab`. The system keys tab stores the
// text of the current language, so that label stays as it was after a language change; keyboard
// keys and commands store the untranslated name and follow the language.
QString assignedKeyName(FunctionTab tab, const FunctionEntry &entry, Translator &translator);

// Every catalogue entry, names untranslated, in a fixed order whatever the operating system:
// universal, Windows, Mac, then the "other" and "dpi" groups. Labels of records read back from
// the mouse take the first match, so this order decides which name a shared record gets.
QList<FunctionEntry> flatFunctionList();

} // namespace t3orb::keys
