/*
 * Gathers a diagnostic picture of the program, the system, the HID interfaces and the mouse, as
 * text lines and as a JSON object built alongside. report() lists the interfaces before it tries
 * to connect, so they appear even when connecting fails, and calls mousePart() only with a
 * connected mouse. The recorded frames come last, so that they can include the traffic of the
 * steps before. A missing mouse or a failed connection is a finding of the report, not an error:
 * the exit code is still Success.
 */
#include "CliCommandSet.h"

#include "CliBackend.h"

#include "context/AppSession.h"
#include "context/ConnectionLifecycle.h"
#include "context/DeviceContext.h"
#include "hid/DeviceDiscovery.h"
#include "hid/HidSession.h"
#include "hid/HidTypes.h"
#include "macros/MacroMemory.h"
#include "macros/MacroStore.h"
#include "profiles/actions/ProfilePanelModel.h"
#include "protocol/MouseConfig.h"
#include "protocol/MouseKey.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace t3orb::cli {

// --- report ---
namespace {

// Returns one JSON object per discovered entry and prints one line for it. The text gives only the
// number of collections; their usage pages and usages are in the JSON alone.
json interfacesPart(CliCommandContext &c, const QList<HidCacheEntry> &mice) {
    json interfaces = json::array();
    for (const HidCacheEntry &mouse : mice) {
        json collections = json::array();
        // An entry without a device or without a collection list is still reported, with an empty
        // array and "0 collection(s)".
        if (mouse._device && mouse._device->collections()) {
            for (const HidCollection &collection : *mouse._device->collections())
                collections.push_back(
                    {{"usagePage", collection.usagePage}, {"usage", collection.usage}});
        }
        // The null test comes first because lacksPermission() takes the device by reference; an
        // entry without a device counts as not denied.
        const bool denied = mouse._device && lacksPermission(*mouse._device);
        interfaces.push_back({{"vendorId", mouse.vendorId},
                              {"productId", mouse.productId},
                              {"connection", connection(mouse.vendorId).toStdString()},
                              {"collections", collections},
                              {"permissionDenied", denied}});
        // The ids are padded to four hex digits here but stay plain numbers in the JSON: 0x01a2
        // prints as 01a2 and is stored as 418.
        c.out.line(QStringLiteral("interface %1:%2 (%3), %4 collection(s)%5")
                       .arg(mouse.vendorId, 4, 16, QLatin1Char('0'))
                       .arg(mouse.productId, 4, 16, QLatin1Char('0'))
                       .arg(connection(mouse.vendorId))
                       .arg(collections.size())
                       .arg(denied ? QStringLiteral(", NO PERMISSION to open it (the udev rule is "
                                                    "missing or not applied yet)")
                                   : QString()));
    }
    return interfaces;
}

// What the open mouse says about itself; names of profiles and macros only when asked for.
void mousePart(CliCommandContext &c, json &result, bool withNames) {
    DeviceContext &context = c.session.context();
    result["deviceId"] = context.deviceId().toStdString();
    result["firmware"] = context.deviceVersion().toStdString();
    result["receiverFirmware"] = context.dongleVersion().toStdString();
    result["connection"] = connection(context).toStdString();
    // Tells a mouse that is connected but gave no configuration from one that did; in the first
    // case the "config" key is left out altogether.
    result["answered"] = context.mouseConfigInfo().has_value();
    c.out.line(QStringLiteral("mouse %1, firmware %2 (receiver %3), %4")
                   .arg(context.deviceId(), context.deviceVersion(), context.dongleVersion(),
                        connection(context)));
    if (const auto &config = context.mouseConfigInfo()) {
        result["config"] = configJson(*config);
        c.out.line(QStringLiteral("configuration: %1")
                       .arg(QString::fromStdString(result["config"].dump())));
    } else {
        c.out.line(QStringLiteral("the mouse did not answer"));
    }
    json buttons = json::array();
    QStringList buttonText;
    // Each key becomes an array of four numbers in the JSON and a group of two-digit hex values in
    // the text: 1, 0, 240, 0 prints as 01/00/f0/00.
    for (const MouseKey &key : context.mouseKeys()) {
        buttons.push_back({key.type, key.code1, key.code2, key.code3});
        buttonText << QStringLiteral("%1/%2/%3/%4")
                          .arg(key.type, 2, 16, QLatin1Char('0'))
                          .arg(key.code1, 2, 16, QLatin1Char('0'))
                          .arg(key.code2, 2, 16, QLatin1Char('0'))
                          .arg(key.code3, 2, 16, QLatin1Char('0'));
    }
    result["buttons"] = buttons;
    c.out.line(QStringLiteral("buttons: %1").arg(buttonText.join(u' ')));

    const MacroList macros = context.macro().macroList();
    // Worked out from the same local list that supplies the macro names below, so the figures and
    // the names describe one state.
    const MacroMemoryUse memory = macroMemoryUse(macros);
    result["macroMemory"] = {{"usedBytes", memory.usedBytes},
                             {"capacityBytes", memory.capacityBytes},
                             {"macros", memory.macros},
                             {"events", memory.events}};
    c.out.line(QStringLiteral("macro memory: %1 of %2 bytes, %3 macro(s), %4 event(s)")
                   .arg(memory.usedBytes)
                   .arg(memory.capacityBytes)
                   .arg(memory.macros)
                   .arg(memory.events));
    // Needed even without names, because the number of profiles is reported either way.
    ProfilePanelModel panel(context);
    panel.show();
    result["profileCount"] = panel.rows().size();
    if (withNames) {
        result["profiles"] = profilesJson(panel);
        result["macros"] = macrosJson(macros);
        for (const auto &row : panel.rows())
            c.out.line(QStringLiteral("profile: %1").arg(row.name));
        for (const Macro &macro : macros)
            c.out.line(QStringLiteral("macro: %1").arg(macro.name));
    }
}

} // namespace

// Awaited to its end: the command line waits for runCommand beside the context.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<int> report(CliCommandContext &c) {
    // The flag raises the allowed word count from one to two. `report x` has two words without the
    // flag and is refused, and so is a repeated flag, which makes three.
    const bool withNames = c.words.contains(QStringLiteral("--with-names"));
    if (c.words.size() > (withNames ? 2 : 1))
        co_return usageError(c);
    json result;
    result["program"] = QCoreApplication::applicationVersion().toStdString();
    result["qt"] = qVersion();
    result["os"] = QSysInfo::prettyProductName().toStdString();
    c.out.line(QStringLiteral("t3orb-cli %1, Qt %2, %3")
                   .arg(QCoreApplication::applicationVersion(), QLatin1String(qVersion()),
                        QSysInfo::prettyProductName()));
    // The filters are the same ones connectMouse() gets below, so the list shows the interfaces
    // that the connection can choose from.
    const QList<HidCacheEntry> mice =
        co_await c.session.hid().discovery().devices(false, ConnectionLifecycle::deviceFilters());
    result["interfaces"] = interfacesPart(c, mice);
    DeviceContext &context = c.session.context();
    // Stays false when connectMouse() throws, so the code after the catch takes the "no mouse
    // connected" path as well.
    bool connected = false;
    try {
        // With no interface found, the && skips the connection attempt entirely.
        connected = !mice.isEmpty() &&
                    co_await context.connectMouse(ConnectionLifecycle::deviceFilters(),
                                                  deviceDisplayName(QString(), QString()));
    } catch (const std::exception &error) {
        result["connectError"] = error.what();
        c.out.line(QStringLiteral("connecting failed: %1").arg(QString::fromUtf8(error.what())));
    }
    if (connected) {
        mousePart(c, result, withNames);
    } else {
        // An explicit null, so a script finds the key "mouse" exactly when no mouse was connected.
        result["mouse"] = nullptr;
        c.out.line(QStringLiteral("no mouse connected"));
    }
    // Null unless the run was started with --frames; the JSON then has no "frames" key.
    if (c.frames) {
        json frames = json::array();
        c.out.line(QStringLiteral("last %1 frames:").arg(FrameLog::Kept));
        // Has to come after connecting and mousePart(), or frames exchanged there would be missing
        // from the report.
        for (const QString &frame : c.frames->last()) {
            frames.push_back(frame.toStdString());
            c.out.line(frame);
        }
        result["frames"] = frames;
    }
    // Replaces the whole result object, so anything put into it earlier would be lost. An error
    // reported after the command, such as by fail() in runCli(), is added to this object.
    c.out.result() = result;
    co_return Success;
}

} // namespace t3orb::cli
