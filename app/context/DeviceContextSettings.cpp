#include "DeviceContext.h"

#include "ContextLogging.h"

#include "profiles/ProfileStore.h"

#include <QPointer>

#include <nlohmann/json.hpp>

#include <exception>

// What the settings screens change on the mouse.
namespace t3orb {

namespace {

// A write started and not awaited. It holds its own reference to the protocol, so it can finish
// after the context has let go of the mouse; the session's teardown is what stops it from
// reaching the device. A failure is only logged.
template <typename Value>
QCoro::Task<void> sendDetached(std::shared_ptr<MouseProtocol> mouse,
                               QCoro::Task<void> (MouseProtocol::*write)(Value), Value value,
                               const char *what) {
    try {
        co_await ((*mouse).*write)(std::move(value));
    } catch (const std::exception &error) {
        qCWarning(lcContext) << what << "failed:" << error.what();
    }
}

QCoro::Task<void> sendConfig(std::shared_ptr<MouseProtocol> mouse, MouseConfig config) {
    return sendDetached(std::move(mouse), &MouseProtocol::setMouseConfigData, std::move(config),
                        "configuration write");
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

void DeviceContext::writeMouseConfig(const MouseConfig &config) {
    if (!m_connectedMouse)
        return;
    storeConfigInProfile(config);
    sendConfig(m_connectedMouse, config);
}

void DeviceContext::sendLightMode(int effect) {
    if (m_connectedMouse)
        sendDetached(m_connectedMouse, &MouseProtocol::setLightMode, effect, "lighting write");
}

QCoro::Task<void> DeviceContext::applyConfigPatch(nlohmann::ordered_json patch) {
    QPointer<DeviceContext> self(this);
    const std::shared_ptr<MouseProtocol> mouse = m_connectedMouse;
    if (!mouse || !m_mouseConfigInfo) {
        qCInfo(lcContext) << "connectedMouse or mouseConfigInfo is null";
        co_return;
    }
    const QString patchText = QString::fromStdString(patch.dump());
    QString failure;
    try {
        const std::optional<MouseConfig> fromMouse = co_await mouse->getMouseConfigInfo();
        if (!self || !m_mouseConfigInfo)
            co_return;
        MouseConfig record = *m_mouseConfigInfo;
        if (fromMouse)
            takeDpiFields(record, *fromMouse);
        record = patched(record, patch);
        storeConfigInProfile(record);
        co_await mouse->setMouseConfigData(record);
        qCInfo(lcContext).noquote() << "配置更新成功:" << patchText;
        co_return;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    qCWarning(lcContext).noquote() << "配置更新失败:" << failure;
    if (!self || !m_mouseConfigInfo)
        co_return;
    const MouseConfig record = patched(*m_mouseConfigInfo, patch);
    storeConfigInProfile(record);
    co_await sendConfig(mouse, record);
}

} // namespace t3orb
