#include "SettingsWrites.h"

#include "context/ContextLogging.h"
#include "context/DeviceContext.h"

#include <QPointer>

#include <nlohmann/json.hpp>

#include <exception>

namespace t3orb {

namespace {

// Holds the protocol object itself, so the write can outlive the context's hold on the mouse.
QCoro::Task<void> sendConfig(std::shared_ptr<MouseProtocol> mouse, MouseConfig config) {
    co_await mouse->setMouseConfigData(std::move(config));
}

MouseConfig patched(const MouseConfig &record, const nlohmann::ordered_json &patch) {
    nlohmann::ordered_json json = record.toJson();
    if (patch.is_object())
        json.update(patch);
    return MouseConfig::fromJson(json);
}

// The DPI fields the mouse holds: its level may have moved by its own button since the context
// last heard of it.
void takeDpiFields(MouseConfig &record, const MouseConfig &fromMouse) {
    record.dpi_index = fromMouse.dpi_index;
    record.dpi_count = fromMouse.dpi_count;
    for (int level = 0; level < MouseConfig::DpiLevels; ++level)
        record.setDpiValue(level, fromMouse.dpiValue(level));
}

} // namespace

void writeMouseConfig(DeviceContext &context, const MouseConfig &config) {
    const std::shared_ptr<MouseProtocol> mouse = context.connectedMouse();
    if (!mouse)
        return;
    // The frame leaves first (the write starts at once and hands it over before it first waits);
    // the profile follows in the same turn of the event loop, so the mouse never waits for the
    // disk. The write holds its own reference to the protocol, so it can finish after the context
    // has let go of the mouse; the session's end is what stops it from reaching the device.
    context.work().start(sendConfig(mouse, config), lcContext(), "configuration write");
    context.storeConfigInProfile(config);
}

// Not a coroutine: the check takes the coroutine lambda inside for this function.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
void sendLightMode(DeviceContext &context, int effect) {
    if (const std::shared_ptr<MouseProtocol> mouse = context.connectedMouse())
        context.work().start(
            [](std::shared_ptr<MouseProtocol> mouse, int effect) -> QCoro::Task<void> {
                co_await mouse->setLightMode(effect);
            }(mouse, effect),
            lcContext(), "lighting write");
}

// The context is used after a wait only once `self` says it is still there.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
QCoro::Task<void> applyConfigPatch(DeviceContext &context, nlohmann::ordered_json patch) {
    QPointer<DeviceContext> self(&context);
    const std::shared_ptr<MouseProtocol> mouse = context.connectedMouse();
    if (!mouse || !context.mouseConfigInfo()) {
        qCInfo(lcContext) << "connectedMouse or mouseConfigInfo is null";
        co_return;
    }
    const QString patchText = QString::fromStdString(patch.dump());
    QString failure;
    try {
        const std::optional<MouseConfig> fromMouse = co_await mouse->getMouseConfigInfo();
        if (!self || !context.mouseConfigInfo())
            co_return;
        MouseConfig record = *context.mouseConfigInfo();
        if (fromMouse)
            takeDpiFields(record, *fromMouse);
        record = patched(record, patch);
        // Sent before it is stored, as every write of these screens.
        QCoro::Task<void> write = mouse->setMouseConfigData(record);
        context.storeConfigInProfile(record);
        co_await std::move(write);
        qCInfo(lcContext).noquote() << "配置更新成功:" << patchText;
        co_return;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    qCWarning(lcContext).noquote() << "配置更新失败:" << failure;
    if (!self || !context.mouseConfigInfo())
        co_return;
    const MouseConfig record = patched(*context.mouseConfigInfo(), patch);
    QCoro::Task<void> retry = sendConfig(mouse, record);
    context.storeConfigInProfile(record);
    try {
        co_await std::move(retry);
    } catch (const std::exception &error) {
        qCWarning(lcContext) << "configuration write failed:" << error.what();
    }
}

} // namespace t3orb
