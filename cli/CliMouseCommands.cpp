/*
 * Carries out the commands that list the mice and that show or change the open mouse: DPI,
 * performance settings, buttons and resets. Apart from the listing, they run after runCommand has
 * connected the mouse. Most build the screen model the window uses, check the words, make the
 * change through the model so that its rules apply, then write a line of text and the matching
 * JSON result and return an exit code. Levels and buttons are typed from 1 and passed on from 0.
 * Macro and rapid-fire bindings are handed on to bindMacro and bindRapidFire.
 */
#include "CliCommandSet.h"

#include "CliBackend.h"

#include "CliRun.h"

#include "Features.h"
#include "context/AppSession.h"
#include "context/ConnectionLifecycle.h"
#include "context/DeviceContext.h"
#include "hid/DeviceDiscovery.h"
#include "hid/HidSession.h"
#include "hid/HidTypes.h"
#include "keys/FunctionCatalogue.h"
#include "keys/actions/ButtonScreenModel.h"
#include "keys/actions/ResetKeys.h"
#include "macros/MacroMemory.h"
#include "macros/MacroStore.h"
#include "profiles/actions/ProfilePanelModel.h"
#include "protocol/MouseConfig.h"
#include "protocol/MouseKey.h"
#include "protocol/MouseProtocol.h"
#include "settings/actions/DpiScreenModel.h"
#include "settings/actions/FactoryReset.h"
#include "settings/actions/PerformanceScreenModel.h"

#include <QCoroTimer>

#include <chrono>

namespace t3orb::cli {

// Commands on the open mouse: its settings and buttons.

// --- list ---
// Awaited to its end: the command line waits for runCommand beside the context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<int> listMice(CliCommandContext &c) {
    // The same filters runCommand connects with, so the list shows the kinds of mice that a
    // command could open.
    const QList<HidCacheEntry> mice =
        co_await c.session.hid().discovery().devices(false, ConnectionLifecycle::deviceFilters());
    json list = json::array();
    for (const HidCacheEntry &mouse : mice) {
        // An entry without a device is still listed, with an empty address.
        const QString address = mouse._device ? deviceAddress(*mouse._device) : QString();
        list.push_back({{"address", address.toStdString()},
                        {"productName", mouse.productName.toStdString()},
                        {"vendorId", mouse.vendorId},
                        {"productId", mouse.productId},
                        {"connection", connection(mouse.vendorId).toStdString()}});
        // The ids are printed as four hex digits padded with zeros, 26 as 001a, while the JSON
        // above carries them as plain numbers.
        c.out.line(QStringLiteral("%1  %2  %3:%4  %5")
                       .arg(address, mouse.productName)
                       .arg(mouse.vendorId, 4, 16, QLatin1Char('0'))
                       .arg(mouse.productId, 4, 16, QLatin1Char('0'))
                       .arg(connection(mouse.vendorId)));
    }
    // Finding nothing is not a failure: the exit code stays Success and the JSON holds an empty
    // array.
    if (mice.isEmpty())
        c.out.line(QStringLiteral("no mouse found"));
    c.out.result()["mice"] = list;
    co_return Success;
}

// --- show ---
// Awaited to its end: the command line waits for runCommand beside the context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<int> showMouse(CliCommandContext &c) {
    DeviceContext &context = c.session.context();
    ProfilePanelModel panel(context);
    // Called before the rows are used, by profilesJson and by the loop that prints the profiles.
    panel.show();
    // Gathered apart and assigned as a whole at the end, which replaces whatever the output's
    // result held before.
    json result;
    result["deviceName"] = context.deviceName().toStdString();
    result["deviceId"] = context.deviceId().toStdString();
    result["firmware"] = context.deviceVersion().toStdString();
    result["receiverFirmware"] = context.dongleVersion().toStdString();
    result["connection"] = connection(context).toStdString();
    result["battery"] = context.battery();
    c.out.line(QStringLiteral("%1 (id %2), firmware %3, battery %4 %")
                   .arg(context.deviceName(), context.deviceId(), context.deviceVersion())
                   .arg(context.battery()));
    if (const auto &config = context.mouseConfigInfo()) {
        result["config"] = configJson(*config);
        QStringList levels;
        // Taken back from the JSON just built, so the text and the result show the same levels
        // under the same limit on their count.
        for (const auto &value : result["config"]["dpiLevels"])
            levels << QString::number(value.get<int>());
        c.out.line(QStringLiteral("DPI levels: %1 (current: %2)")
                       .arg(levels.join(QStringLiteral(", ")))
                       .arg(config->dpiLevel() + 1));
        // The rate is worked out as in configJson: code 2 gives 125 << 2 = 500 Hz.
        c.out.line(QStringLiteral("Polling rate: %1 Hz, debounce %2 ms, lift-off %3")
                       .arg(125 << config->reportRateCode())
                       .arg(config->key_respond)
                       .arg(config->lod_value));
    }
    json buttons = json::array();
    for (const MouseKey &key : context.mouseKeys()) {
        const QString label = context.t(key.keyName);
        // The index goes out as the key holds it, one less than the number in the text below:
        // index 0 is printed as "Button 1", which is the N the button command takes.
        buttons.push_back({{"index", key.index},
                           {"label", label.toStdString()},
                           {"type", key.type},
                           {"code1", key.code1},
                           {"code2", key.code2},
                           {"code3", key.code3}});
        c.out.line(QStringLiteral("Button %1: %2").arg(key.index + 1).arg(label));
    }
    result["buttons"] = buttons;
    result["profiles"] = profilesJson(panel);
    result["macros"] = macrosJson(context.macro().macroList());
    // Counted over the whole store, the same list as the macros above, not just the macros bound
    // to a button.
    const MacroMemoryUse memory = macroMemoryUse(context.macro().macroList());
    result["macroMemory"] = {{"usedBytes", memory.usedBytes},
                             {"capacityBytes", memory.capacityBytes}};
    c.out.line(QStringLiteral("Macros: %1, macro memory %2 of %3 bytes")
                   .arg(context.macro().macroList().size())
                   .arg(memory.usedBytes)
                   .arg(memory.capacityBytes));
    for (const auto &row : panel.rows())
        c.out.line(QStringLiteral("Profile: %1%2")
                       .arg(row.name, row.active ? QStringLiteral(" (active)") : QString()));
    c.out.result() = result;
    co_return Success;
}

// --- dpi ---
// Awaited to its end: the command line waits for runCommand beside the context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<int> setDpi(CliCommandContext &c) {
    DeviceContext &context = c.session.context();
    DpiScreenModel dpi(context);
    const QStringList &w = c.words;
    if (w.size() == 4 && w[1] == QLatin1String("set")) {
        const auto level = parseNumber(w[2]);
        const auto value = parseNumber(w[3]);
        // Level 3 becomes card 2 below. The upper bound is the model's count of cards, so a level
        // the screen does not show is a usage error, as is a word that is not a number.
        if (!level || !value || *level < 1 || *level > dpi.cardCount())
            co_return usageError(c);
        // The screen's own rule: rounded to the step and held within the sensor's limits.
        dpi.commit(*level - 1, double(*value));
        // Read back from the model, because commit may have rounded or limited the value; both the
        // text and the JSON give what was kept, not what was typed.
        c.out.line(QStringLiteral("DPI level %1: %2").arg(*level).arg(dpi.sliderValue(*level - 1)));
        c.out.result()["level"] = *level;
        c.out.result()["value"] = dpi.sliderValue(*level - 1);
        co_return Success;
    }
    if (w.size() == 3 && w[1] == QLatin1String("current")) {
        const auto level = parseNumber(w[2]);
        if (!level || *level < 1 || *level > dpi.cardCount())
            co_return usageError(c);
        dpi.selectLevel(*level - 1);
        c.out.line(QStringLiteral("current DPI level: %1").arg(*level));
        c.out.result()["current"] = *level;
        co_return Success;
    }
    co_return usageError(c);
}

// --- set (the performance screen's settings) ---
std::optional<bool> parseSwitch(const QString &text) {
    // Exact and in lower case. Anything else gives no value, which is different from "off" and
    // lets setPerformance treat it as a usage error.
    if (text == QLatin1String("on"))
        return true;
    if (text == QLatin1String("off"))
        return false;
    return std::nullopt;
}

// Awaited to its end: the command line waits for runCommand beside the context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<int> setPerformance(CliCommandContext &c) {
    DeviceContext &context = c.session.context();
    PerformanceScreenModel performance(context, Features::fromBuild());
    // The record is dereferenced without a check. That holds because runCommand ends each command
    // that needs the mouse, except factory-reset, when there is no record; another caller would
    // have to make sure of it first.
    performance.show(*context.mouseConfigInfo());
    const QStringList &w = c.words;
    if (w.size() != 3)
        co_return usageError(c);
    const QString setting = w[1];
    const QString value = w[2];
    // The value is read both ways up front, and the branches below test the reading they need.
    // "debounce fast" has no number, matches no branch and ends as a usage error.
    const auto number = parseNumber(value);
    const auto on = parseSwitch(value);
    if (setting == QLatin1String("rate")) {
        // The choices are compared as text and chosen by position, so a rate is accepted exactly
        // as the list spells it; a missing one gives -1.
        const qsizetype index = performance.reportRateChoices().indexOf(value);
        // Asked before the index is looked at, so on a connection where the rate is fixed the
        // message says so even when the rate itself is not in the list.
        if (!performance.reportRateChoosable())
            co_return c.out.fail(
                BadUsage, QStringLiteral("over the cable the polling rate is always 1000 Hz"));
        if (index < 0)
            co_return c.out.fail(BadUsage, QStringLiteral("the polling rate is one of %1 Hz")
                                               .arg(performance.reportRateChoices().join(u'/')));
        performance.chooseReportRate(int(index));
    } else if (setting == QLatin1String("debounce") && number) {
        // Checked here so that a value out of range is refused with the range in the message; both
        // 0 and the maximum are allowed.
        if (*number < 0 || *number > PerformanceScreenModel::MaxDebounceMs)
            co_return c.out.fail(BadUsage, QStringLiteral("debounce is 0 to %1 ms")
                                               .arg(PerformanceScreenModel::MaxDebounceMs));
        performance.setDebounce(*number);
    } else if (setting == QLatin1String("lift-off") && number) {
        if (*number != 1 && *number != 2)
            co_return c.out.fail(BadUsage, QStringLiteral("the lift-off distance is 1 or 2 mm"));
        performance.chooseLiftOff(*number);
    } else if (setting == QLatin1String("scroll") &&
               (value == QLatin1String("normal") || value == QLatin1String("reversed"))) {
        // 1 stands for reversed, the same value configJson tests for in scroll_flag.
        performance.chooseScrollDirection(value == QLatin1String("reversed") ? 1 : 0);
    } else if (on && (setting == QLatin1String("angle-snapping") ||
                      setting == QLatin1String("ripple-control") ||
                      setting == QLatin1String("motion-sync"))) {
        // The branch condition has already limited the setting to three names, so the last case
        // can only be motion-sync.
        const int bit =
            setting == QLatin1String("angle-snapping")   ? PerformanceScreenModel::AngleSnapping
            : setting == QLatin1String("ripple-control") ? PerformanceScreenModel::RippleControl
                                                         : PerformanceScreenModel::MotionSync;
        // The sensor call used here flips the switch and cannot set it. With motion sync already
        // on, "motion-sync on" must leave it alone, or it would be turned off; the command still
        // reports success.
        if (performance.sensorOn(bit) != *on)
            performance.toggleSensor(bit);
    } else {
        co_return usageError(c);
    }
    c.out.line(QStringLiteral("%1: %2").arg(setting, value));
    c.out.result()[setting.toStdString()] = value.toStdString();
    co_return Success;
}

// --- button ---
// "a" → "KeyA", "1" → "Digit1", "f5" → "F5": the key-event names the combination editor takes.
QString keyEventCode(const QString &token) {
    // Expects a token already in lower case, as the combo branch passes it. Longer names just get
    // a capital first letter, "enter" becoming "Enter"; whether such a key exists is left to
    // captureKey.
    if (token.size() == 1 && token[0].isLetter())
        return QStringLiteral("Key") + token.toUpper();
    if (token.size() == 1 && token[0].isDigit())
        return QStringLiteral("Digit") + token;
    return token.left(1).toUpper() + token.mid(1);
}

// Awaited to its end: the command line waits for runCommand beside the context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<int> buttonCommand(CliCommandContext &c) {
    DeviceContext &context = c.session.context();
    ButtonScreenModel buttons(context);
    const QStringList &w = c.words;
    const auto number = parseNumber(w.value(1));
    // A missing number is an empty word, which does not parse, so it ends here too. The upper
    // bound is the number of keys the context holds for this mouse.
    if (w.size() < 3 || !number || *number < 1 || *number > context.mouseKeys().size())
        co_return usageError(c);
    const int index = *number - 1;
    // The model reports a refusal through its notice signal, not through a return value. The last
    // warning or error is kept here and turned into the exit code after the branches.
    std::optional<ButtonScreenModel::Notice> refusal;
    // A lambda inside a coroutine, which the check takes for the coroutine.
    // NOLINTBEGIN(cppcoreguidelines-avoid-reference-coroutine-parameters)
    QObject::connect(&buttons, &ButtonScreenModel::notice, &buttons,
                     [&](const ButtonScreenModel::Notice &notice) {
                         if (notice.kind == ButtonScreenModel::Notice::Kind::Warning ||
                             notice.kind == ButtonScreenModel::Notice::Kind::Error)
                             refusal = notice;
                     });
    // NOLINTEND(cppcoreguidelines-avoid-reference-coroutine-parameters)
    const QString action = w[2];
    if (action == QLatin1String("default") && w.size() == 3) {
        // The menu the window would offer decides: when it has no entry to restore the default,
        // the button already has it and nothing is sent.
        if (!buttons.menuActions(index).contains(ButtonScreenModel::MenuAction::RestoreDefault))
            co_return c.out.fail(BadUsage,
                                 QStringLiteral("button %1 is at its default").arg(*number));
        co_await resetSingleKey(context, context.connectedMouse(), index);
    } else if (action == QLatin1String("disable") && w.size() == 3) {
        // The same test for disabling; a button whose menu lacks the entry gets the text about the
        // left button.
        if (!buttons.menuActions(index).contains(ButtonScreenModel::MenuAction::Disable))
            co_return c.out.fail(BadUsage, context.t(QStringLiteral("leftBtnNoChange")));
        buttons.chooseMenuAction(index, ButtonScreenModel::MenuAction::Disable);
    } else if (action == QLatin1String("key") && w.size() >= 4) {
        // The catalogue entry by the name the window shows (any case), or its untranslated name.
        const QString wanted = w.mid(3).join(u' ').toLower();
        // Holds the tab as well as the position, since clickEntry needs both. The first match
        // wins: once it is set, the conditions in the inner loops stop the search and the
        // remaining tabs are passed over.
        std::optional<std::pair<keys::FunctionTab, ButtonScreenModel::EntryPosition>> found;
        for (const keys::FunctionTab tab :
             {keys::FunctionTab::SystemKeys, keys::FunctionTab::KeyboardKeys,
              keys::FunctionTab::Commands}) {
            const keys::FunctionGroupList &groups = buttons.groups(tab);
            for (qsizetype g = 0; g < groups.size() && !found; ++g) {
                for (qsizetype e = 0; e < groups[g].keycodes.size() && !found; ++e) {
                    const keys::FunctionEntry &entry = groups[g].keycodes[e];
                    // Both sides are in lower case, and the words after "key" were joined with
                    // spaces, so a name of several words needs no quotes.
                    if (context.t(entry.name).toLower() == wanted || entry.name.toLower() == wanted)
                        found = std::make_pair(tab, ButtonScreenModel::EntryPosition{g, e});
                }
            }
        }
        if (!found)
            co_return c.out.fail(
                BadUsage, QStringLiteral("no function is called \"%1\"").arg(w.mid(3).join(u' ')));
        // The entry is clicked for the selected button, so the selection comes first.
        buttons.select(index);
        buttons.clickEntry(found->first, found->second);
    } else if (action == QLatin1String("macro") && w.size() >= 4) {
        // The binding functions print their own result and return their own exit code, so these
        // two branches never reach the refusal check and the label at the end.
        co_return co_await bindMacro(c, index, w[3], w.mid(4));
    } else if (action == QLatin1String("rapid-fire") && w.size() == 5) {
        co_return co_await bindRapidFire(c, index, w[3], w[4]);
    } else if (action == QLatin1String("combo") && w.size() == 4) {
        buttons.select(index);
        // "ctrl+shift+a" gives ctrl, shift and a. Empty parts are dropped, so a lone "+" leaves
        // nothing and is a usage error.
        const QStringList parts = w[3].toLower().split(u'+', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            co_return usageError(c);
        // The last part is the key, the ones before it are modifiers. For a single key such as
        // "f5" this loop has nothing to do.
        for (const QString &modifier : parts.mid(0, parts.size() - 1)) {
            if (modifier == QLatin1String("ctrl"))
                buttons.toggleModifier(ButtonScreenModel::Modifier::Ctrl);
            else if (modifier == QLatin1String("shift"))
                buttons.toggleModifier(ButtonScreenModel::Modifier::Shift);
            else if (modifier == QLatin1String("alt"))
                buttons.toggleModifier(ButtonScreenModel::Modifier::Alt);
            else if (modifier == QLatin1String("win") || modifier == QLatin1String("cmd"))
                buttons.toggleModifier(ButtonScreenModel::Modifier::Win);
            else
                co_return c.out.fail(BadUsage, QStringLiteral("unknown modifier %1").arg(modifier));
        }
        if (!buttons.captureKey(keyEventCode(parts.last())))
            co_return c.out.fail(
                BadUsage,
                QStringLiteral("%1 cannot be the key of a combination").arg(parts.last()));
        if (!buttons.canSaveCombination())
            co_return c.out.fail(BadUsage, context.t(QStringLiteral("leftBtnNoChange")));
        buttons.saveCombination();
        // saveCombination returns before the save is done. Waiting lets the event loop run and
        // keeps the model alive until the save ends; without it the refusal and the label below
        // could be read too early, and the model would be destroyed in the middle of the save.
        while (buttons.savingCombination())
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    } else {
        co_return usageError(c);
    }
    if (refusal)
        co_return c.out.fail(BadUsage, refusal->text);
    // Asked of the model after the change, so the line shows the button's resulting label and not
    // the words typed.
    const QString label = buttons.buttonLabel(index);
    c.out.line(QStringLiteral("button %1: %2").arg(*number).arg(label));
    c.out.result()["button"] = *number;
    c.out.result()["label"] = label.toStdString();
    co_return Success;
}

// --- reset-buttons ---
// Awaited to its end: the command line waits for runCommand beside the context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<int> resetButtons(CliCommandContext &c) {
    // No check of the words is needed: the command table allows one word, and runCommand refuses
    // more before coming here.
    DeviceContext &context = c.session.context();
    co_await resetAllMouseKeys(context, context.connectedMouse());
    c.out.line(QStringLiteral("every button is back at its default"));
    co_return Success;
}

// --- factory-reset ---
// Awaited to its end: the command line waits for runCommand beside the context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<int> factoryReset(CliCommandContext &c) {
    // The word must match exactly and stand alone. By now runCommand has connected the mouse, but
    // nothing has been written to it.
    if (c.words.size() != 2 || c.words[1] != QLatin1String("--yes"))
        co_return c.out.fail(BadUsage,
                             QStringLiteral("this puts the mouse back to its factory "
                                            "settings: run `t3orb-cli factory-reset --yes`"));
    DeviceContext &context = c.session.context();
    // A shared pointer of its own keeps the mouse object alive across both awaits, so the record
    // is read back from the same object that was reset.
    const std::shared_ptr<MouseProtocol> mouse = context.connectedMouse();
    co_await restoreFactorySettings(context, mouse);
    // Writes do not look at replies: only the record read back says the mouse took the reset.
    std::optional<MouseConfig> after;
    if (mouse)
        after = co_await mouse->getMouseConfigInfo();
    // Without a mouse or a reply there is no record. One that did arrive counts only if its first
    // DPI value lies between 1 and 64999: 800 passes, while 0 and 65535 are taken as no answer.
    if (!after || after->dpi1_value <= 0 || after->dpi1_value >= 65000)
        co_return c.out.fail(DeviceFailure,
                             QStringLiteral("the mouse did not answer (is it switched on, and "
                                            "in range of its receiver?)"));
    c.out.line(context.t(QStringLiteral("mouseReset")));
    co_return Success;
}

} // namespace t3orb::cli
