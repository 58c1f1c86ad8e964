#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace t3orb {

// One step of a macro. Which members are present depends on the kind (type): 1 key, 2 pause,
// 3 mouse button, 6 pointer move.
struct MacroAction {
    enum Type { Key = 1, Pause = 2, MouseButton = 3, Move = 6 };

    QVariant id; // UUID text; numbers in the rapid-fire macro
    int type = 0;
    QVariant webCode; // key code name, button number (text or number) or move text; null if absent
    std::optional<QString> keyChar;
    QString action; // "keydown", "keyup", "mousedown", "mouseup", "move", "time" or empty
    std::optional<qint64> delay; // milliseconds

    bool operator==(const MacroAction &) const = default;
};

// A named list of actions the mouse plays back; `type` is the loop mode (0, 2, 3 or 4).
struct Macro {
    QString name;
    int type = 0;
    QList<MacroAction> actions;
    std::optional<int> cycle;
    std::optional<bool> isFireKey;
    std::optional<bool> active;

    bool operator==(const Macro &) const = default;
};

using MacroList = QList<Macro>;

} // namespace t3orb
