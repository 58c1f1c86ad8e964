#include "CliCommands.h"

#include "CliOutput.h"

#include "context/AppSession.h"
#include "context/ConnectionLifecycle.h"
#include "context/DeviceContext.h"
#include "hid/DeviceDiscovery.h"
#include "hid/HidSession.h"
#include "hid/HidTypes.h"
#include "i18n/Translator.h"
#include "profiles/ProfileFile.h"
#include "profiles/ProfilePanelModel.h"
#include "profiles/ProfileStore.h"
#include "protocol/MouseConfig.h"
#include "protocol/MouseKey.h"
#include "protocol/MouseProtocol.h"
#include "settings/DpiScreenModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSysInfo>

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
