#include "FactoryReset.h"

#include "context/ContextLogging.h"
#include "context/DeviceContext.h"

#include "keys/actions/ResetKeys.h"
#include "macros/RapidFireRules.h"
#include "protocol/DeviceLayout.h"

#include <QPointer>

#include <nlohmann/json.hpp>

namespace t3orb {

// The context is used after a wait only once `self` says it is still there.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<void> restoreFactorySettings(DeviceContext &context,
                                         std::shared_ptr<MouseProtocol> mouse) {
    QPointer<DeviceContext> self(&context);
    const std::optional<DefaultsRecord> defaults = loadDefaultConfig(context.deviceId());
    if (!defaults)
        co_return;
    const bool fireKeyRemoved = rapidfire::forget(context.macro(), context.localStore());
    qCInfo(lcContext).noquote() << "config" << QString::fromStdString(defaults->config.dump());
    context.applyDefaults(*defaults);

    const MouseConfig config = MouseConfig::fromJson(defaults->config);
    context.storeConfigInProfile(config);
    context.setDpiSyncData(true); // after the record: a screen that re-reads must find the new one
    if (mouse) {
        co_await mouse->setMouseConfigData(config);
        if (!self)
            co_return;
        co_await mouse->setLightMode(config.lighting_effect);
        if (!self)
            co_return;
    }
    co_await restoreDefaultKeys(context, std::move(mouse), defaults->keys, fireKeyRemoved);
}

} // namespace t3orb
