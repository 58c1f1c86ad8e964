/*
 * Works out rules on plain values for the macro code: telling rapid-fire macros from the user's
 * own, clamping delays, tidying position lists and cutting long pointer moves into playable steps.
 * Nothing is stored between calls, and changed lists come back as new values. splitMove() asks
 * isSplittableMove() before its loop, which bounds the number of actions that one move can turn
 * into.
 */
#include "MacroRules.h"

#include <QUuid>

#include <algorithm>
#include <cstdlib>

namespace t3orb {

namespace {

constexpr qint64 StepDelay = 10;    // ms between the steps of a split move
constexpr qint64 DefaultDelay = 10; // ms of a move without a delay

bool hasFireKeyName(const Macro &macro) {
    return macro.name == u"火力键" || macro.name == u"Fire key";
}

} // namespace

bool isFireKeyMacro(const Macro &macro) {
    // A mark outranks the name, even when it is false, so a macro marked false may be called "Fire
    // key" and still count as the user's.
    return macro.isFireKey ? *macro.isFireKey : hasFireKeyName(macro);
}

int userMacroCount(const MacroList &macros) {
    return static_cast<int>(std::count_if(macros.begin(), macros.end(),
                                          [](const Macro &m) { return !isFireKeyMacro(m); }));
}

MacroList markFireKeyMacros(MacroList macros) {
    for (Macro &macro : macros) {
        if (!macro.isFireKey && hasFireKeyName(macro))
            macro.isFireKey = true;
    }
    return macros;
}

bool isSplittableMove(const MacroAction &action) {
    if (action.type != MacroAction::Move)
        return true;
    const auto move = parseMoveText(action.webCode.toString(), false);
    // Text that doesn't parse counts as splittable, because splitMove() returns it untouched.
    return !move ||
           (std::llabs(move->first) <= MaxSplitMove && std::llabs(move->second) <= MaxSplitMove);
}

qint64 clampEditorDelay(qint64 ms) {
    return std::clamp(ms, MinEditorDelay, MaxEditorDelay);
}

QList<int> positionsWithin(const QList<int> &positions, qsizetype size) {
    QList<int> result;
    for (int position : positions) {
        if (position >= 0 && position < size)
            result.append(position);
    }
    // Sorting must come first, since std::unique drops only neighbouring duplicates: {3, -1, 3, 0}
    // with size 4 becomes {0, 3}.
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

QString newMacroActionId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QList<MacroAction> splitMove(const MacroAction &action, const std::function<QString()> &newId) {
    const auto move = parseMoveText(action.webCode.toString(), false);
    if (action.type != MacroAction::Move || !move)
        return {action};
    // Widened so that a saturated value cannot overflow when negated.
    long long x = move->first;
    long long y = move->second;
    if (std::llabs(x) <= MaxMoveStep && std::llabs(y) <= MaxMoveStep) {
        MacroAction canonical = action;
        canonical.webCode = moveText(move->first, move->second);
        return {canonical};
    }
    if (!isSplittableMove(action))
        return {action};
    QList<std::pair<int, int>> steps;
    // Both axes advance together and the shorter one finishes first: a move of 40, -10 becomes
    // (15, -10), (15, 0), (10, 0).
    while (x != 0 || y != 0) {
        // sign(rest) * min(|rest|, 15) on each axis
        const int dx = static_cast<int>(std::clamp<long long>(x, -MaxMoveStep, MaxMoveStep));
        const int dy = static_cast<int>(std::clamp<long long>(y, -MaxMoveStep, MaxMoveStep));
        steps.append({dx, dy});
        x -= dx;
        y -= dy;
    }
    const qint64 total = action.delay.value_or(DefaultDelay);
    QList<MacroAction> result;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        MacroAction step = action;
        step.id = newId();
        step.webCode = moveText(steps[i].first, steps[i].second);
        const bool last = i + 1 == steps.size();
        // Each step but the last takes 10 ms and the last takes what remains of the total: 100 ms
        // over three steps gives 10, 10 and 80. With a total of 5 ms the remainder would be
        // negative, hence the floor of 0.
        step.delay = last ? std::max<qint64>(0, total - StepDelay * (steps.size() - 1)) : StepDelay;
        result.append(step);
        if (!last) {
            MacroAction pause;
            pause.id = newId();
            pause.type = MacroAction::Pause;
            pause.delay = StepDelay;
            result.append(pause);
        }
    }
    return result;
}

} // namespace t3orb
