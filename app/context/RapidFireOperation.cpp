/*
 * Builds the rapid-fire macro from an interval and a click count and binds it to the selected
 * button. save() keeps a single such macro in the list, checks the limits, stores the list, moves
 * the other buttons' bindings to the new positions, and then writes macros and buttons to the
 * mouse. The interval and count reach the local store last, after the mouse writes have succeeded.
 * The other functions read those numbers back or turn typed text into values within range.
 */
#include "RapidFireOperation.h"

#include "DeviceContext.h"

#include "keys/KeyTables.h"
#include "macros/BindingUpkeep.h"
#include "macros/MacroMemory.h"
#include "macros/MacroRules.h"
#include "macros/MacroStore.h"
#include "macros/MacrosLogging.h"
#include "profiles/ProfileStore.h"
#include "store/LocalStore.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>

namespace t3orb::rapidfire {

namespace {

// A stored value that is a whole number within [low, high].
std::optional<int> storedNumber(const LocalStore &store, const QString &key, int low, int high) {
    const std::optional<QString> text = store.value(key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text->trimmed().toLongLong(&ok);
    // An out-of-range number is refused, not clamped, so readSettings falls back to its default.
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

int fieldValue(const QString &text, int low, int high) {
    const std::optional<qlonglong> value = numberIn(text);
    // Clamping happens in 64 bits before the cast, so an overlong number still ends at low or high
    // instead of wrapping. Text without a digit gives low.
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

// fireKeyPosition stays -1 when the old list had no rapid-fire macro.
struct Replaced {
    MacroList macros;
    QHash<int, int> newPosition; // old position -> new position
    int fireKeyPosition = -1;
};

// The old list with its first rapid-fire macro replaced and the others dropped.
Replaced replaceFireKeyMacros(const MacroList &old, const Macro &fireKey) {
    // For example, A, F1, F2, B becomes A, F, B, with the old positions 0, 1, 2, 3 mapped to 0, 1,
    // 1, 2; buttons of dropped macros thus move to the one that is kept.
    Replaced result;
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

} // namespace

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

Macro buildMacro(const QString &name, int interval, int count) {
    Macro macro;
    macro.name = name;
    macro.isFireKey = true;
    // A count of zero or less gives a single click of type 2, with the interval on its release.
    if (count <= 0) {
        macro.type = 2;
        macro.actions = {click(0, true, 0), click(1, false, interval)};
        return macro;
    }
    macro.type = 0;
    // Ids run on across the clicks, and the interval sits on each release but the last: count 3
    // and interval 50 give ids 0 to 5 with delays 0, 50, 0, 50, 0, 0.
    for (int i = 0; i < count; ++i) {
        macro.actions.append(click(2 * i, true, 0));
        macro.actions.append(click(2 * i + 1, false, i + 1 < count ? interval : 0));
    }
    return macro;
}

// The context is used only until the first suspension; then the mouse and the store.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<SaveResult> save(DeviceContext &context, Settings settings) {
    const int selected = context.selKeyIndex();
    if (selected < 0 || selected >= context.mouseKeys().size())
        co_return SaveResult::NoButtonSelected;
    if (selected == 0)
        co_return SaveResult::LeftButton;
    // Fetched now because the context may be gone when the numbers are stored after the waits.
    LocalStore &store = context.localStore();
    try {
        const Macro fireKey =
            buildMacro(context.t(QStringLiteral("fireKey")), settings.interval, settings.count);
        const MacroList old = context.macro().macroList();
        Replaced replaced = replaceFireKeyMacros(old, fireKey);
        // Only a list without a rapid-fire macro grows, so the slot limit matters only here.
        if (replaced.fireKeyPosition < 0) {
            if (replaced.macros.size() >= MacroSlots)
                co_return SaveResult::ListFull;
            replaced.fireKeyPosition = int(replaced.macros.size());
            replaced.macros.append(fireKey);
        }
        // As every change of the list: what the mouse cannot hold is not taken at all.
        if (!macroMemoryUse(replaced.macros).fits) {
            qCWarning(lcMacros) << "配置火力键失败:"
                                << "the list would not fit the mouse's macro memory";
            co_return SaveResult::DoesNotFit;
        }
        // The throw joins failures of the mouse writes, so both end in the catch below as Failed.
        if (!context.macro().setMacroList(replaced.macros))
            throw std::runtime_error("the macro list could not be stored");

        MouseKeyList keys = context.mouseKeys();
        for (MouseKey &key : keys) {
            if (key.index == selected) {
                key.type = assignment::macro;
                key.code1 = replaced.fireKeyPosition;
                key.code2 = 0;
                key.code3 = fireKey.type;
                key.keyName = fireKey.name;
            } else if (key.type == assignment::macro && replaced.newPosition.contains(key.code1)) {
                // code1 is moved first, as the lookup on the next line needs the position in the
                // new list. Type and name are copied again because a button of an old rapid-fire
                // macro now has the new one.
                key.code1 = replaced.newPosition.value(key.code1);
                const Macro &macro = replaced.macros[key.code1];
                key.code3 = macro.type;
                key.keyName = macro.name;
            }
        }
        const std::shared_ptr<MouseProtocol> mouse = context.connectedMouse();
        // The context and the profile take the keys before the mouse does, so they keep them even
        // if a write throws.
        context.setMouseKeys(keys);
        context.profile().updateMouseKeys(context.profileIndex(), keys);
        // Only the mouse, held here, is used once the writes wait; the context may go meanwhile.
        if (mouse) {
            co_await mouse->setMacro(replaced.macros, &keys::macroUsageOfCode);
            co_await mouse->setMouseKeys(keys);
        }
    } catch (const std::exception &error) {
        qCWarning(lcMacros) << "配置火力键失败:" << error.what();
        co_return SaveResult::Failed;
    }
    // The program's local store outlives every device context.
    if (!store.setValue(DelayKey, QString::number(settings.interval)) ||
        !store.setValue(TimesKey, QString::number(settings.count)))
        qCWarning(lcMacros) << "保存火力键参数失败:"
                            << "the local store did not take them";
    // A refusal by the local store is only logged, since the macro and its binding are already in
    // place.
    co_return SaveResult::Saved;
}

} // namespace t3orb::rapidfire
