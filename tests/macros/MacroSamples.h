/*
 * Builds small, predictable macros and actions for the tests. Members that a builder doesn't set
 * stay absent, so tests can tell absent from zero.
 */
#pragma once

#include "protocol/Macro.h"

#include <QString>

namespace t3orb::testing {

// The key character is the last letter of the code in lower case: "KeyA" gives "a". The delay
// stays unset.
inline MacroAction keyAction(const QString &id, const QString &code, const QString &action) {
    MacroAction a;
    a.id = id;
    a.type = MacroAction::Key;
    a.webCode = code;
    a.keyChar = code.right(1).toLower();
    a.action = action;
    return a;
}

// The text is stored as given, so badly formed moves can be built too.
inline MacroAction moveAction(const QString &id, const QString &text, std::optional<qint64> delay) {
    MacroAction a;
    a.id = id;
    a.type = MacroAction::Move;
    a.webCode = text;
    a.action = QStringLiteral("move");
    a.delay = delay;
    return a;
}

// Ids derive from the name, so two calls with equal arguments give equal macros and the tests can
// compare whole lists.
inline Macro macroNamed(const QString &name, int loopMode = 2) {
    Macro m;
    m.name = name;
    m.type = loopMode;
    m.actions = {
        keyAction(name + QStringLiteral("-down"), QStringLiteral("KeyA"),
                  QStringLiteral("keydown")),
        keyAction(name + QStringLiteral("-up"), QStringLiteral("KeyA"), QStringLiteral("keyup"))};
    return m;
}

inline Macro fireKeyMacro() {
    Macro m;
    m.name = QStringLiteral("Rapid-Fire Key");
    m.type = 2;
    m.isFireKey = true;
    for (int i = 0; i < 2; ++i) {
        MacroAction click;
        click.id = i; // the rapid-fire macro numbers its actions
        click.type = MacroAction::MouseButton;
        // The button is text here, unlike a click captured in the editor; storing must keep that
        // kind.
        click.webCode = QStringLiteral("0");
        click.action = i == 0 ? QStringLiteral("mousedown") : QStringLiteral("mouseup");
        click.delay = 25;
        m.actions.append(click);
    }
    return m;
}

} // namespace t3orb::testing
