#include "ConnectionLifecycle.h"

#include "ContextLogging.h"
#include "DeviceContext.h"
#include "Navigation.h"

namespace t3orb {

ConnectionLifecycle::ConnectionLifecycle(DeviceContext &context, DeviceMonitor &monitor,
                                         Navigation &navigation, QObject *parent)
    : QObject(parent), m_context(context), m_monitor(monitor), m_navigation(navigation) {
    m_removeTicket = m_monitor.on(DeviceMonitor::Kind::Remove,
                                  [this](const HidDevicePtr &) { onDeviceRemoved(); });
    m_connectTicket = m_monitor.on(DeviceMonitor::Kind::Connect,
                                   [this](const HidDevicePtr &) { onDeviceArrived(); });
    m_monitor.startMonitoring();

    // The store's state changes that can make a connect possible.
    for (auto signal : {&DeviceContext::deviceNameChanged, &DeviceContext::deviceStatusChanged,
                        &DeviceContext::connectedMouseChanged}) {
        connect(&m_context, signal, this, &ConnectionLifecycle::evaluateAutomaticConnect);
    }
    connect(&m_context, &DeviceContext::deviceStatusChanged, this, [this] {
        if (!m_context.deviceStatus())
            m_running = false;
    });
    connect(&m_navigation, &Navigation::locationChanged, this,
            &ConnectionLifecycle::followLocation);
    connect(&m_navigation, &Navigation::popped, this, &ConnectionLifecycle::onHistoryPopped);
    followLocation();
    evaluateAutomaticConnect();
}

ConnectionLifecycle::~ConnectionLifecycle() {
    m_monitor.off(DeviceMonitor::Kind::Remove, m_removeTicket);
    m_monitor.off(DeviceMonitor::Kind::Connect, m_connectTicket);
}

QList<HidFilter> ConnectionLifecycle::deviceFilters() {
    return {HidFilter{0xFF01, 0x10, 0xA8A4, 0x2255}, HidFilter{0xFF01, 0x10, 0xA8A5, 0x2255}};
}

void ConnectionLifecycle::evaluateAutomaticConnect() {
    if (m_restarting || m_context.deviceName().isEmpty() || m_context.deviceStatus() || m_running)
        return;
    m_running = true;
    ++m_automaticConnects;
    QPointer<ConnectionLifecycle> self(this);
    [](QPointer<ConnectionLifecycle> self, DeviceContext &context,
       QString name) -> QCoro::Task<void> {
        try {
            co_await context.connectMouse(deviceFilters(), name);
        } catch (const std::exception &e) {
            qCWarning(lcContext) << "connecting the mouse failed:" << e.what();
        }
        if (self)
            self->m_running = false;
    }(self, m_context, m_context.deviceName());
}

void ConnectionLifecycle::onDeviceRemoved() {
    if (m_context.matchMode())
        return;
    // The session is about to be replaced: closing the mouse must not start a new connect.
    m_restarting = true;
    m_context.disconnectMouse();
    emit restartRequested();
}

void ConnectionLifecycle::onDeviceArrived() {
    qCInfo(lcContext) << "handleUSBConnect" << m_context.matchMode();
    if (m_context.matchMode() && !m_context.deviceName().isEmpty()) {
        [](DeviceContext &context) -> QCoro::Task<void> {
            co_await context.connectMouse(deviceFilters(), QString());
        }(m_context);
    }
}

void ConnectionLifecycle::followLocation() {
    const auto name = m_navigation.productName();
    if (name && m_context.deviceName() != *name)
        m_context.setDeviceName(*name);
}

void ConnectionLifecycle::onHistoryPopped() {
    qCInfo(lcContext) << "handlePopState";
    if (m_navigation.productName())
        return;
    // The name goes first: with it still set, the disconnect would start a new connect.
    m_context.setDeviceName(QString());
    m_context.setCurrentTab(QString());
    m_context.disconnectMouse();
}

} // namespace t3orb
