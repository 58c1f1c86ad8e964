#include "CliCommands.h"

#include "CliOutput.h"

#include "Features.h"
#include "context/AppSession.h"
#include "context/ConnectionLifecycle.h"
#include "context/DeviceContext.h"
#include "hid/DeviceDiscovery.h"
#include "hid/HidSession.h"
#include "hid/HidTypes.h"
#include "i18n/Translator.h"
#include "keys/ButtonScreenModel.h"
#include "keys/FunctionCatalogue.h"
#include "macros/MacroStore.h"
#include "profiles/ProfileFile.h"
#include "profiles/ProfilePanelModel.h"
#include "profiles/ProfileStore.h"
#include "protocol/MouseConfig.h"
#include "protocol/MouseKey.h"
#include "protocol/MouseProtocol.h"
#include "settings/DpiScreenModel.h"
#include "settings/PerformanceScreenModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSysInfo>

#include <QCoroTimer>

#include <chrono>

#include <functional>
#include <optional>

namespace t3orb::cli {

namespace {

using json = nlohmann::ordered_json;

struct Command {
    const char *name;
    const char *usage;
    const char *summary;
    bool needsMouse;
    std::function<QCoro::Task<int>(CliCommandContext &)> run;
};

const QList<Command> &commands();

std::optional<int> parseNumber(const QString &text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int usageError(CliCommandContext &c, const Command &command) {
    return c.out.fail(BadUsage,
                      QStringLiteral("usage: t3orb-cli %1").arg(QLatin1String(command.usage)));
}

QString connection(int vendorId) {
    return vendorId == RECEIVER_VENDOR_ID ? QStringLiteral("receiver") : QStringLiteral("cable");
}

// The open mouse's connection in the words of the command line.
QString connection(const DeviceContext &context) {
    return context.connectMode() == WiredMode ? QStringLiteral("cable")
                                              : QStringLiteral("receiver");
}

// --- list ---
QCoro::Task<int> listMice(CliCommandContext &c) {
    const QList<HidCacheEntry> mice =
        co_await c.session.hid().discovery().devices(false, ConnectionLifecycle::deviceFilters());
    json list = json::array();
    for (const HidCacheEntry &mouse : mice) {
        const QString address = mouse._device ? deviceAddress(*mouse._device) : QString();
        list.push_back({{"address", address.toStdString()},
                        {"productName", mouse.productName.toStdString()},
                        {"vendorId", mouse.vendorId},
                        {"productId", mouse.productId},
                        {"connection", connection(mouse.vendorId).toStdString()}});
        c.out.line(QStringLiteral("%1  %2  %3:%4  %5")
                       .arg(address, mouse.productName)
                       .arg(mouse.vendorId, 4, 16, QLatin1Char('0'))
                       .arg(mouse.productId, 4, 16, QLatin1Char('0'))
                       .arg(connection(mouse.vendorId)));
    }
    if (mice.isEmpty())
        c.out.line(QStringLiteral("no mouse found"));
    c.out.result()["mice"] = list;
    co_return Success;
}

// --- show ---
json configJson(const MouseConfig &config) {
    json levels = json::array();
    for (int level = 0; level < config.dpi_count && level < MouseConfig::DpiLevels; ++level)
        levels.push_back(config.dpiValue(level));
    return {{"dpiLevels", levels},
            {"dpiLevel", config.dpiLevel() + 1},
            {"reportRateHz", 125 << config.reportRateCode()},
            {"debounceMs", config.key_respond},
            {"liftOff", config.lod_value},
            {"scrollReversed", config.scroll_flag == 1},
            {"angleSnapping", (config.sensor_flag & 0x01) != 0},
            {"rippleControl", (config.sensor_flag & 0x10) != 0},
            {"motionSync", (config.sensor_flag & 0x20) != 0},
            {"sleepMinutes", config.sleep_light},
            {"lightingEffect", config.lighting_effect}};
}

json profilesJson(ProfilePanelModel &panel) {
    json list = json::array();
    for (qsizetype i = 0; i < panel.rows().size(); ++i)
        list.push_back({{"index", i + 1},
                        {"name", panel.rows()[i].name.toStdString()},
                        {"active", panel.rows()[i].active}});
    return list;
}

json macrosJson(const MacroList &macros) {
    json list = json::array();
    for (qsizetype i = 0; i < macros.size(); ++i)
        list.push_back({{"index", i + 1},
                        {"name", macros[i].name.toStdString()},
                        {"actions", macros[i].actions.size()},
                        {"rapidFire", macros[i].isFireKey.value_or(false)}});
    return list;
}

QCoro::Task<int> showMouse(CliCommandContext &c) {
    DeviceContext &context = c.session.context();
    ProfilePanelModel panel(context);
    panel.show();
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
        for (const auto &value : result["config"]["dpiLevels"])
            levels << QString::number(value.get<int>());
        c.out.line(QStringLiteral("DPI levels: %1 (current: %2)")
                       .arg(levels.join(QStringLiteral(", ")))
                       .arg(config->dpiLevel() + 1));
        c.out.line(QStringLiteral("Polling rate: %1 Hz, debounce %2 ms, lift-off %3")
                       .arg(125 << config->reportRateCode())
                       .arg(config->key_respond)
                       .arg(config->lod_value));
    }
    json buttons = json::array();
    for (const MouseKey &key : context.mouseKeys()) {
        const QString label = context.t(key.keyName);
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
    for (const auto &row : panel.rows())
        c.out.line(QStringLiteral("Profile: %1%2")
                       .arg(row.name, row.active ? QStringLiteral(" (active)") : QString()));
    c.out.result() = result;
    co_return Success;
}

// --- dpi ---
QCoro::Task<int> setDpi(CliCommandContext &c) {
    const Command &command = commands()[2];
    DeviceContext &context = c.session.context();
    DpiScreenModel dpi(context);
    const QStringList &w = c.words;
    if (w.size() == 4 && w[1] == QLatin1String("set")) {
        const auto level = parseNumber(w[2]);
        const auto value = parseNumber(w[3]);
        if (!level || !value || *level < 1 || *level > dpi.cardCount())
            co_return usageError(c, command);
        // The screen's own rule: rounded to the step and held within the sensor's limits.
        dpi.commit(*level - 1, double(*value));
        c.out.line(QStringLiteral("DPI level %1: %2").arg(*level).arg(dpi.sliderValue(*level - 1)));
        c.out.result()["level"] = *level;
        c.out.result()["value"] = dpi.sliderValue(*level - 1);
        co_return Success;
    }
    if (w.size() == 3 && w[1] == QLatin1String("current")) {
        const auto level = parseNumber(w[2]);
        if (!level || *level < 1 || *level > dpi.cardCount())
            co_return usageError(c, command);
        dpi.selectLevel(*level - 1);
        c.out.line(QStringLiteral("current DPI level: %1").arg(*level));
        c.out.result()["current"] = *level;
        co_return Success;
    }
    co_return usageError(c, command);
}

// --- profile ---
QCoro::Task<int> profileCommand(CliCommandContext &c) {
    const Command &command = commands()[3];
    DeviceContext &context = c.session.context();
    ProfilePanelModel panel(context);
    panel.show();
    const QStringList &w = c.words;
    const QString action = w.value(1);
    auto indexAt = [&](int position) -> std::optional<int> {
        const auto number = parseNumber(w.value(position));
        if (!number || *number < 1 || *number > panel.rows().size())
            return std::nullopt;
        return *number - 1;
    };
    auto refused = [&](ProfileNameNotice notice) {
        return c.out.fail(BadUsage, profileNameNoticeText(notice, context.translator()));
    };

    if (action == QLatin1String("list") && w.size() == 2) {
        for (qsizetype i = 0; i < panel.rows().size(); ++i)
            c.out.line(QStringLiteral("%1  %2%3")
                           .arg(i + 1)
                           .arg(panel.rows()[i].name,
                                panel.rows()[i].active ? QStringLiteral("  (active)") : QString()));
    } else if (action == QLatin1String("create") && w.size() == 3) {
        if (!panel.canAdd())
            co_return c.out.fail(BadUsage, context.t(QStringLiteral("maxLimit")));
        if (const auto notice = panel.createNotice(w[2]); notice != ProfileNameNotice::None)
            co_return refused(notice);
        panel.create(w[2]);
        c.out.line(context.t(QStringLiteral("createSuccess")));
    } else if (action == QLatin1String("rename") && w.size() == 4) {
        const auto index = indexAt(2);
        if (!index || *index == 0)
            co_return usageError(c, command);
        if (const auto notice = panel.renameNotice(*index, w[3]); notice != ProfileNameNotice::None)
            co_return refused(notice);
        panel.rename(*index, w[3]);
        c.out.line(context.t(QStringLiteral("succeededRename")));
    } else if (action == QLatin1String("delete") && w.size() == 3) {
        const auto index = indexAt(2);
        if (!index)
            co_return usageError(c, command);
        switch (panel.remove(*index)) {
        case ProfilePanelModel::DeleteOutcome::Deleted:
            c.out.line(context.t(QStringLiteral("deleteSuccess")));
            break;
        case ProfilePanelModel::DeleteOutcome::ActiveRefused:
            co_return c.out.fail(BadUsage, context.t(QStringLiteral("noAllowDel")));
        case ProfilePanelModel::DeleteOutcome::NotAllowed:
            co_return c.out.fail(BadUsage, QStringLiteral("the onboard profile cannot be deleted"));
        }
    } else if (action == QLatin1String("activate") && w.size() == 3) {
        const auto index = indexAt(2);
        if (!index)
            co_return usageError(c, command);
        co_await panel.switchTo(*index);
        c.out.line(QStringLiteral("active profile: %1").arg(panel.rows()[*index].name));
    } else if (action == QLatin1String("export") && w.size() == 4) {
        const auto index = indexAt(2);
        if (!index)
            co_return usageError(c, command);
        const auto file = panel.exportFile(*index);
        QSaveFile saved(w[3]);
        if (!file || !saved.open(QIODevice::WriteOnly) || saved.write(file->content) < 0 ||
            !saved.commit())
            co_return c.out.fail(
                BadUsage, QStringLiteral("cannot write %1: %2").arg(w[3], saved.errorString()));
        c.out.line(QStringLiteral("exported to %1").arg(w[3]));
    } else if (action == QLatin1String("import") && w.size() == 3) {
        const ProfileImportNotice notice = profileImportNotice(panel.importFile(w[2]));
        if (!notice.success) {
            const QString text = notice.textKey.isEmpty() ? QStringLiteral("the file is empty")
                                                          : context.t(notice.textKey);
            co_return c.out.fail(BadUsage, text);
        }
        c.out.line(context.t(notice.textKey));
    } else {
        co_return usageError(c, command);
    }
    c.out.result()["profiles"] = profilesJson(panel);
    co_return Success;
}

// --- set (the performance screen's settings) ---
std::optional<bool> parseSwitch(const QString &text) {
    if (text == QLatin1String("on"))
        return true;
    if (text == QLatin1String("off"))
        return false;
    return std::nullopt;
}

QCoro::Task<int> setPerformance(CliCommandContext &c) {
    const Command &command = commands()[4];
    DeviceContext &context = c.session.context();
    if (!context.mouseConfigInfo())
        co_return c.out.fail(DeviceFailure,
                             QStringLiteral("the mouse did not report its settings"));
    PerformanceScreenModel performance(context, Features::fromBuild());
    performance.show(*context.mouseConfigInfo());
    const QStringList &w = c.words;
    if (w.size() != 3)
        co_return usageError(c, command);
    const QString setting = w[1];
    const QString value = w[2];
    const auto number = parseNumber(value);
    const auto on = parseSwitch(value);
    if (setting == QLatin1String("rate")) {
        const qsizetype index = performance.reportRateChoices().indexOf(value);
        if (!performance.reportRateChoosable())
            co_return c.out.fail(
                BadUsage, QStringLiteral("over the cable the polling rate is always 1000 Hz"));
        if (index < 0)
            co_return c.out.fail(BadUsage, QStringLiteral("the polling rate is one of %1 Hz")
                                               .arg(performance.reportRateChoices().join(u'/')));
        performance.chooseReportRate(int(index));
    } else if (setting == QLatin1String("debounce") && number) {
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
        performance.chooseScrollDirection(value == QLatin1String("reversed") ? 1 : 0);
    } else if (on && (setting == QLatin1String("angle-snapping") ||
                      setting == QLatin1String("ripple-control") ||
                      setting == QLatin1String("motion-sync"))) {
        const int bit =
            setting == QLatin1String("angle-snapping")   ? PerformanceScreenModel::AngleSnapping
            : setting == QLatin1String("ripple-control") ? PerformanceScreenModel::RippleControl
                                                         : PerformanceScreenModel::MotionSync;
        if (performance.sensorOn(bit) != *on)
            performance.toggleSensor(bit);
    } else {
        co_return usageError(c, command);
    }
    c.out.line(QStringLiteral("%1: %2").arg(setting, value));
    c.out.result()[setting.toStdString()] = value.toStdString();
    co_return Success;
}

// --- button ---
// "a" → "KeyA", "1" → "Digit1", "f5" → "F5": the key-event names the combination editor takes.
QString keyEventCode(const QString &token) {
    if (token.size() == 1 && token[0].isLetter())
        return QStringLiteral("Key") + token.toUpper();
    if (token.size() == 1 && token[0].isDigit())
        return QStringLiteral("Digit") + token;
    return token.left(1).toUpper() + token.mid(1);
}

QCoro::Task<int> buttonCommand(CliCommandContext &c) {
    const Command &command = commands()[5];
    DeviceContext &context = c.session.context();
    ButtonScreenModel buttons(context);
    const QStringList &w = c.words;
    const auto number = parseNumber(w.value(1));
    if (w.size() < 3 || !number || *number < 1 || *number > context.mouseKeys().size())
        co_return usageError(c, command);
    const int index = *number - 1;
    std::optional<ButtonScreenModel::Notice> refusal;
    QObject::connect(&buttons, &ButtonScreenModel::notice, &buttons,
                     [&](const ButtonScreenModel::Notice &notice) {
                         if (notice.kind == ButtonScreenModel::Notice::Kind::Warning ||
                             notice.kind == ButtonScreenModel::Notice::Kind::Error)
                             refusal = notice;
                     });
    const QString action = w[2];
    if (action == QLatin1String("default") && w.size() == 3) {
        if (!buttons.menuActions(index).contains(ButtonScreenModel::MenuAction::RestoreDefault))
            co_return c.out.fail(BadUsage,
                                 QStringLiteral("button %1 is at its default").arg(*number));
        co_await context.resetSingleKey(context.connectedMouse(), index);
    } else if (action == QLatin1String("disable") && w.size() == 3) {
        if (!buttons.menuActions(index).contains(ButtonScreenModel::MenuAction::Disable))
            co_return c.out.fail(BadUsage, context.t(QStringLiteral("leftBtnNoChange")));
        buttons.chooseMenuAction(index, ButtonScreenModel::MenuAction::Disable);
    } else if (action == QLatin1String("key") && w.size() >= 4) {
        // The catalogue entry by the name the window shows (any case), or its untranslated name.
        const QString wanted = w.mid(3).join(u' ').toLower();
        std::optional<std::pair<keys::FunctionTab, ButtonScreenModel::EntryPosition>> found;
        for (const keys::FunctionTab tab :
             {keys::FunctionTab::SystemKeys, keys::FunctionTab::KeyboardKeys,
              keys::FunctionTab::Commands}) {
            const keys::FunctionGroupList &groups = buttons.groups(tab);
            for (qsizetype g = 0; g < groups.size() && !found; ++g) {
                for (qsizetype e = 0; e < groups[g].keycodes.size() && !found; ++e) {
                    const keys::FunctionEntry &entry = groups[g].keycodes[e];
                    if (context.t(entry.name).toLower() == wanted || entry.name.toLower() == wanted)
                        found = std::make_pair(tab, ButtonScreenModel::EntryPosition{g, e});
                }
            }
        }
        if (!found)
            co_return c.out.fail(
                BadUsage, QStringLiteral("no function is called \"%1\"").arg(w.mid(3).join(u' ')));
        buttons.select(index);
        buttons.clickEntry(found->first, found->second);
    } else if (action == QLatin1String("combo") && w.size() == 4) {
        buttons.select(index);
        const QStringList parts = w[3].toLower().split(u'+', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            co_return usageError(c, command);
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
        while (buttons.savingCombination())
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    } else {
        co_return usageError(c, command);
    }
    if (refusal)
        co_return c.out.fail(BadUsage, refusal->text);
    const QString label = buttons.buttonLabel(index);
    c.out.line(QStringLiteral("button %1: %2").arg(*number).arg(label));
    c.out.result()["button"] = *number;
    c.out.result()["label"] = label.toStdString();
    co_return Success;
}

// --- reset-buttons ---
QCoro::Task<int> resetButtons(CliCommandContext &c) {
    DeviceContext &context = c.session.context();
    co_await context.resetAllMouseKeys(context.connectedMouse());
    c.out.line(QStringLiteral("every button is back at its default"));
    co_return Success;
}

// --- macro ---
QCoro::Task<int> macroCommand(CliCommandContext &c) {
    const Command &command = commands()[7];
    if (c.words.size() != 2 || c.words[1] != QLatin1String("list"))
        co_return usageError(c, command);
    const MacroList macros = c.session.context().macro().macroList();
    for (qsizetype i = 0; i < macros.size(); ++i)
        c.out.line(QStringLiteral("%1  %2  (%3 actions%4)")
                       .arg(i + 1)
                       .arg(macros[i].name)
                       .arg(macros[i].actions.size())
                       .arg(macros[i].isFireKey.value_or(false) ? QStringLiteral(", rapid fire")
                                                                : QString()));
    if (macros.isEmpty())
        c.out.line(QStringLiteral("no macros"));
    c.out.result()["macros"] = macrosJson(macros);
    co_return Success;
}

// --- factory-reset ---
QCoro::Task<int> factoryReset(CliCommandContext &c) {
    if (c.words.size() != 2 || c.words[1] != QLatin1String("--yes"))
        co_return c.out.fail(BadUsage,
                             QStringLiteral("this puts the mouse back to its factory "
                                            "settings: run `t3orb-cli factory-reset --yes`"));
    DeviceContext &context = c.session.context();
    co_await context.restoreFactorySettings(context.connectedMouse());
    c.out.line(context.t(QStringLiteral("mouseReset")));
    co_return Success;
}

// --- report ---
QCoro::Task<int> report(CliCommandContext &c) {
    json result;
    result["program"] = QCoreApplication::applicationVersion().toStdString();
    result["qt"] = qVersion();
    result["os"] = QSysInfo::prettyProductName().toStdString();
    c.out.line(QStringLiteral("t3orb-cli %1, Qt %2, %3")
                   .arg(QCoreApplication::applicationVersion(), QLatin1String(qVersion()),
                        QSysInfo::prettyProductName()));
    const QList<HidCacheEntry> mice =
        co_await c.session.hid().discovery().devices(false, ConnectionLifecycle::deviceFilters());
    json interfaces = json::array();
    for (const HidCacheEntry &mouse : mice) {
        json collections = json::array();
        if (mouse._device && mouse._device->collections()) {
            for (const HidCollection &collection : *mouse._device->collections())
                collections.push_back(
                    {{"usagePage", collection.usagePage}, {"usage", collection.usage}});
        }
        interfaces.push_back({{"vendorId", mouse.vendorId},
                              {"productId", mouse.productId},
                              {"connection", connection(mouse.vendorId).toStdString()},
                              {"collections", collections}});
        c.out.line(QStringLiteral("interface %1:%2 (%3), %4 collection(s)")
                       .arg(mouse.vendorId, 4, 16, QLatin1Char('0'))
                       .arg(mouse.productId, 4, 16, QLatin1Char('0'))
                       .arg(connection(mouse.vendorId))
                       .arg(collections.size()));
    }
    result["interfaces"] = interfaces;
    DeviceContext &context = c.session.context();
    bool connected = false;
    try {
        connected = !mice.isEmpty() &&
                    co_await context.connectMouse(ConnectionLifecycle::deviceFilters(),
                                                  deviceDisplayName(QString(), QString()));
    } catch (const std::exception &error) {
        result["connectError"] = error.what();
    }
    if (connected) {
        result["deviceId"] = context.deviceId().toStdString();
        result["firmware"] = context.deviceVersion().toStdString();
        result["connection"] = connection(context).toStdString();
        if (const auto &config = context.mouseConfigInfo())
            result["config"] = configJson(*config);
        json buttons = json::array();
        for (const MouseKey &key : context.mouseKeys())
            buttons.push_back({key.type, key.code1, key.code2, key.code3});
        result["buttons"] = buttons;
        c.out.line(QStringLiteral("mouse %1, firmware %2, %3")
                       .arg(context.deviceId(), context.deviceVersion(), connection(context)));
    } else {
        result["mouse"] = nullptr;
        c.out.line(QStringLiteral("no mouse answered"));
    }
    c.out.result() = result;
    co_return Success;
}

const QList<Command> &commands() {
    static const QList<Command> list{
        {"list", "list", "the mice attached, with the address --device takes", false, listMice},
        {"show", "show", "everything about the mouse: ids, firmware, settings, buttons, profiles",
         true, showMouse},
        {"dpi", "dpi set LEVEL VALUE | dpi current LEVEL",
         "change a DPI level's value (rounded and held in range as in the window) or the current "
         "level",
         true, setDpi},
        {"profile",
         "profile list | create NAME | rename N NAME | delete N | activate N | export N FILE | "
         "import FILE",
         "the mouse's profiles (N counts from 1; profile 1 is the onboard profile)", true,
         profileCommand},
        {"set",
         "set rate 125|250|500|1000 | debounce MS | lift-off 1|2 | scroll normal|reversed | "
         "angle-snapping|ripple-control|motion-sync on|off",
         "change a performance setting", true, setPerformance},
        {"button", "button N key NAME | combo ctrl+shift+a | disable | default",
         "assign button N (from 1): a function by the name the window shows, a key combination, "
         "nothing, or its default; the left button keeps its click",
         true, buttonCommand},
        {"reset-buttons", "reset-buttons", "every button back to its default", true, resetButtons},
        {"macro", "macro list", "the mouse's macros", true, macroCommand},
        {"factory-reset", "factory-reset --yes",
         "the mouse back to its factory settings (its buttons, DPI levels and every setting)", true,
         factoryReset},
        {"report", "report", "a diagnostic report for bug reports (nothing personal)", false,
         report},
    };
    return list;
}

const Command *find(const QString &name) {
    for (const Command &command : commands()) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

} // namespace

bool isCommand(const QString &name) {
    return find(name) != nullptr;
}

QString commandSummary() {
    QString text;
    for (const Command &command : commands())
        text += QStringLiteral("  %1  %2\n")
                    .arg(QLatin1String(command.name), -8)
                    .arg(QLatin1String(command.summary));
    return text;
}

QString commandHelp(const QString &name) {
    const Command *command = find(name);
    if (!command)
        return commandSummary();
    return QStringLiteral("Usage: t3orb-cli [OPTIONS] %1\n\n%2.\n")
        .arg(QLatin1String(command->usage), QLatin1String(command->summary));
}

QCoro::Task<int> runCommand(CliCommandContext &c) {
    const Command *command = find(c.words.value(0));
    if (!command)
        co_return c.out.fail(BadUsage, QStringLiteral("unknown command"));
    if (command->needsMouse) {
        bool connected = false;
        try {
            // Opened under its display name, as a click on its card opens it in the window.
            connected = co_await c.session.context().connectMouse(
                ConnectionLifecycle::deviceFilters(), deviceDisplayName(QString(), QString()));
        } catch (const std::exception &error) {
            co_return c.out.fail(DeviceFailure, QString::fromUtf8(error.what()));
        }
        if (!connected)
            co_return c.out.fail(DeviceFailure,
                                 QStringLiteral("no mouse found (see `t3orb-cli list`)"));
    }
    co_return co_await command->run(c);
}

} // namespace t3orb::cli
