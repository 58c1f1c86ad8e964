#include "FactoryReset.h"

#include "context/ContextLogging.h"
#include "context/DeviceContext.h"

#include "keys/actions/ResetKeys.h"
#include "macros/RapidFireRules.h"
#include "protocol/DeviceLayout.h"

#include <QPointer>

#include <nlohmann/json.hpp>

#include <optional>

namespace t3orb {

// The context is used after a wait only once `self` says it is still there.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<void> restoreFactorySettings(DeviceContext &context,
                                         std::shared_ptr<MouseProtocol> mouse) {
    QPointer<DeviceContext> self(&context);
    const std::optional<DefaultsRecord> defaults = loadDefaultConfig(context.deviceId());
    if (!defaults)
        co_return;
    qCInfo(lcContext).noquote() << "config" << QString::fromStdString(defaults->config.dump());
    const MouseConfig config = MouseConfig::fromJson(defaults->config);
    // The record leaves first; what the computer keeps is written in the same turn, after it.
    std::optional<QCoro::Task<void>> configWrite;
    if (mouse)
        configWrite.emplace(mouse->setMouseConfigData(config));
    const bool fireKeyRemoved = rapidfire::forget(context.macro(), context.localStore());
    context.applyDefaults(*defaults);
    context.storeConfigInProfile(config);
    context.setDpiSyncData(true); // after the record: a screen that re-reads must find the new one
    if (configWrite) {
        co_await std::move(*configWrite);
        if (!self)
            co_return;
        co_await mouse->setLightMode(config.lighting_effect);
        if (!self)
            co_return;
    }
    co_await restoreDefaultKeys(context, std::move(mouse), defaults->keys, fireKeyRemoved);
}

} // namespace t3orb
