#pragma once

#include "protocol/Macro.h"

#include <QString>

#include <optional>

// The rules of the macro creator and editor that need no device: names, the body header's
// numbers, pause values and the move dialog's fields.
namespace t3orb {

inline constexpr int MaxMacroNameLength = 20;
// What a macro is called when the user gives it no name.
inline const QString UnnamedMacro = QStringLiteral("未命名");

inline constexpr int MinRepeatCount = 1;
inline constexpr int MaxRepeatCount = 255;
inline constexpr qint64 DefaultStandardDelay = 50;
// A pause committed as 0 would play as no pause at all; it takes the standard delay's default.
inline constexpr qint64 ZeroPauseReplacement = 50;

// The loop modes the editors offer, in the order they show them (no mode 1).
QList<int> offeredLoopModes(bool hasMacroType4);
// The translation keys of a loop mode's label and explanation.
QString loopModeLabelKey(int mode);
QString loopModeTipKey(int mode);

// The typed name as it is saved: trimmed, or UnnamedMacro when nothing is left.
QString macroNameToSave(const QString &typed);
// Whether a macro other than the one at `except` already has exactly `name`.
bool macroNameTaken(const MacroList &macros, const QString &name, std::optional<int> except = {});

// The leading whole number of a text ("12ms" → 12, "-3" → -3), or none.
std::optional<qint64> leadingNumber(const QString &text);
// The repeat count of a typed text: no number gives 1, others are held to 1..255.
int repeatCountOf(const QString &text);
// The standard delay of a typed text, held to 1..16000; no number gives the default.
qint64 standardDelayOf(const QString &text);
// What a pause cell keeps of a typed text: no number gives 0, a negative one 1, above 16000
// gives 16000, and 0 becomes 50 (a pause the mouse cannot play).
qint64 committedPauseOf(const QString &text);

// The move dialog's fields: two amounts 0..15 with their directions and the delay text.
struct MoveFields {
    int x = 1;
    bool left = false;
    int y = 1;
    bool up = false;
    QString delay = QStringLiteral("10");

    bool operator==(const MoveFields &) const = default;
};

inline constexpr int MaxMoveAmount = 15;
inline constexpr qint64 DefaultMoveDelay = 10;

// The fields for a move text (brace required) and delay; a text that does not parse gives 1, 1,
// right, down, and no delay gives 10.
MoveFields moveFieldsOf(const std::optional<QString> &text, std::optional<qint64> delay);
// A typed amount: other characters dropped, held to 0..15; empty stays empty (counts as 0).
QString amountFieldText(const QString &typed);
// A typed delay: other characters dropped, held to 1..16000; empty stays empty.
QString delayFieldText(const QString &typed);
// The move text and delay the dialog confirms.
QString moveTextOf(const MoveFields &fields);
qint64 moveDelayOf(const MoveFields &fields);
// The signed X and Y a move cell shows, from its text (no result for a text that does not parse).
std::optional<std::pair<int, int>> shownMove(const QVariant &webCode);

} // namespace t3orb
