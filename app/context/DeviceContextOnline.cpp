#include "DeviceContext.h"

#include "ContextLogging.h"

#include <QPointer>

// Whether the mouse behind the receiver is on, for the offline overlay and the home screen.
namespace t3orb {

void DeviceContext::updateDeviceOnlineByAddress(const QString &address, bool online) {
    if (address.isEmpty() || m_deviceOnlineMap.value(address, !online) == online)
        return;
    DeviceOnlineMap map = m_deviceOnlineMap;
    map.insert(address, online);
    setDeviceOnlineMap(map);
}

void DeviceContext::restartOnlineWatch() {
    // The previous watch's late answers and its listener go: answers of an older watch find a
    // newer number here.
    const quint64 watch = ++m_onlineWatch;
    if (auto previous = m_onlineWatchMouse.lock())
        previous->removeListener(m_onlineWatchListener);
    m_onlineWatchMouse.reset();
    if (!features.onlineStatus2_4G || !m_connectedMouse || m_connectMode != ReceiverMode) {
        setShowOfflineOverlay(false);
        return;
    }
    std::shared_ptr<MouseProtocol> mouse = m_connectedMouse;
    const QString address = mouse->api.address;
    QPointer<DeviceContext> self(this);
    // A lambda inside a function that starts a coroutine, which the check takes for one.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
    auto apply = [self, watch, address](bool online) {
        if (!self || self->m_onlineWatch != watch)
            return;
        self->setShowOfflineOverlay(!online);
        self->updateDeviceOnlineByAddress(address, online);
    };
    work().start(
        [](std::shared_ptr<MouseProtocol> mouse, auto apply) -> QCoro::Task<void> {
            try {
                const std::optional<int> answer = co_await mouse->getDeviceOnline();
                apply(answer == 2);
            } catch (const std::exception &) {
                apply(false);
            }
        }(mouse, apply),
        lcContext(), "asking whether the mouse is online");
    m_onlineWatchMouse = mouse;
    m_onlineWatchListener =
        // A lambda inside a coroutine, which the check takes for the coroutine.
        // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
        mouse->addListener(QStringLiteral("device_online"), [apply](const DispatchRecord &record) {
            if (record.online)
                apply(*record.online == 2);
        });
}

} // namespace t3orb
