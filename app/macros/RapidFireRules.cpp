/*
 * Turns typed or stored text into rapid-fire settings, builds the clicking macro from them, and
 * swaps it into or removes it from a macro list. Typed text is clamped into range, while a stored
 * value outside its bounds is discarded for the default. Nothing is cached here: state lives in
 * the two stores the caller passes in.
 */
#include "RapidFireRules.h"

#include "MacroRules.h"
#include "MacroStore.h"
#include "store/LocalStore.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <optional>

namespace t3orb::rapidfire {

namespace {

// A stored value that is a whole number within [low, high].
std::optional<int> storedNumber(const LocalStore &store, const QString &key, int low, int high) {
    const std::optional<QString> text = store.value(key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text->trimmed().toLongLong(&ok);
    // The range is checked on the 64-bit value, before narrowing to int. A stored interval of
    // "200000" is therefore refused rather than cut to 100000.
    if (!ok || value < low || value > high)
        return std::nullopt;
    return int(value);
}

// The first whole number a field's text holds ("-5" counts), none when it has no digit.
std::optional<qlonglong> numberIn(const QString &text) {
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = match.captured().toLongLong(&ok);
    if (!ok) // more digits than a number holds: far beyond either end
        return match.captured().startsWith(u'-') ? std::numeric_limits<qlonglong>::min()
                                                 : std::numeric_limits<qlonglong>::max();
    return value;
}

// For the interval field (1 to 16000), "20000" gives 16000, "-5" gives 1 and "abc" gives 1.
int fieldValue(const QString &text, int low, int high) {
    const std::optional<qlonglong> value = numberIn(text);
    return value ? int(std::clamp<qlonglong>(*value, low, high)) : low;
}

MacroAction click(int id, bool press, qint64 delay) {
    MacroAction action;
    action.id = id;
    action.type = MacroAction::MouseButton;
    action.webCode = QStringLiteral("0");
    action.action = press ? QStringLiteral("mousedown") : QStringLiteral("mouseup");
    action.delay = delay;
    return action;
}

} // namespace

// For [A, F1, B, F2], where F1 and F2 are rapid-fire macros, the result is [A, fireKey, B] and the
// positions map 0→0, 1→1, 2→2, 3→1. A caller can thus move bindings of a dropped duplicate to the
// one that stays.
ReplacedFireKey replaceFireKeyMacros(const MacroList &old, const Macro &fireKey) {
    ReplacedFireKey result;
    for (qsizetype i = 0; i < old.size(); ++i) {
        if (!isFireKeyMacro(old[i])) {
            result.newPosition.insert(int(i), int(result.macros.size()));
            result.macros.append(old[i]);
            continue;
        }
        if (result.fireKeyPosition < 0) {
            result.fireKeyPosition = int(result.macros.size());
            result.macros.append(fireKey);
        }
        result.newPosition.insert(int(i), result.fireKeyPosition);
    }
    return result;
}

// Positions are gathered first and deleted in one call, because deleting one by one would shift
// those still to come.
bool forget(MacroStore &macros, LocalStore &store) {
    QList<int> positions;
    const MacroList list = macros.macroList();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (isFireKeyMacro(list[i]))
            positions.append(int(i));
    }
    if (!positions.isEmpty())
        macros.deleteMacros(positions);
    store.remove(DelayKey);
    store.remove(TimesKey);
    return !positions.isEmpty();
}

Settings readSettings(const LocalStore &store) {
    Settings settings;
    settings.interval =
        storedNumber(store, DelayKey, MinInterval, MaxStoredInterval).value_or(DefaultInterval);
    settings.count = storedNumber(store, TimesKey, MinCount, MaxStoredCount).value_or(DefaultCount);
    return settings;
}

int intervalFromText(const QString &text) {
    return fieldValue(text, MinInterval, MaxInterval);
}

int countFromText(const QString &text) {
    return fieldValue(text, MinCount, MaxCount);
}

// With count 3 and interval 10 this gives six actions with ids 0 to 5, the releases carrying
// delays 10, 10 and 0. A held macro keeps the interval on its single release, since that pair is
// what repeats.
Macro buildMacro(const QString &name, int interval, int count) {
    Macro macro;
    macro.name = name;
    macro.isFireKey = true;
    if (count <= 0) {
        macro.type = 2;
        macro.actions = {click(0, true, 0), click(1, false, interval)};
        return macro;
    }
    macro.type = 0;
    for (int i = 0; i < count; ++i) {
        macro.actions.append(click(2 * i, true, 0));
        macro.actions.append(click(2 * i + 1, false, i + 1 < count ? interval : 0));
    }
    return macro;
}

} // namespace t3orb::rapidfire
