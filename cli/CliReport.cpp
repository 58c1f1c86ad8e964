#include "CliCommandSet.h"

#include "context/AppSession.h"
#include "context/ConnectionLifecycle.h"
#include "context/DeviceContext.h"
#include "hid/DeviceDiscovery.h"
#include "hid/HidSession.h"
#include "hid/HidTypes.h"
#include "protocol/MouseConfig.h"
#include "protocol/MouseKey.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace t3orb::cli {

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

} // namespace t3orb::cli
