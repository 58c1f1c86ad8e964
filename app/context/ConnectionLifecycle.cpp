#include "ConnectionLifecycle.h"

#include "ContextLogging.h"
#include "DeviceContext.h"
#include "Navigation.h"

#include <QPointer>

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

namespace {

// Started and not waited for: nobody is left to receive an error, so it is logged here. An
// error that escaped would vanish silently with the task; the log is the only trace a user or
// a bug report will have of a connect that failed (a mouse without a built-in layout, say).
// It holds the connect already started, not the context: the session may end (and take the
// context with it) while the connect waits.
QCoro::Task<void> logFailure(QCoro::Task<bool> connecting) {
    try {
        co_await std::move(connecting);
    } catch (const std::exception &e) {
        qCWarning(lcContext) << "connecting the mouse failed:" << e.what();
    }
}

QCoro::Task<void> connectLogged(DeviceContext &context, QString productName) {
    return logFailure(context.connectMouse(ConnectionLifecycle::deviceFilters(), productName));
}

} // namespace

QList<HidFilter> ConnectionLifecycle::deviceFilters() {
    return {HidFilter{VENDOR_USAGE_PAGE, VENDOR_USAGE, CABLE_VENDOR_ID, MOUSE_PRODUCT_ID},
            HidFilter{VENDOR_USAGE_PAGE, VENDOR_USAGE, RECEIVER_VENDOR_ID, MOUSE_PRODUCT_ID}};
}

void ConnectionLifecycle::evaluateAutomaticConnect() {
    // The home screen stops the shared monitoring when it goes; the device screens need the
    // removal handler, so every change of the store turns it back on.
    m_monitor.startMonitoring();
    if (m_restarting || m_context.deviceName().isEmpty() || m_context.deviceStatus() || m_running)
        return;
    m_running = true;
    ++m_automaticConnects;
    m_context.work().start(
        [](QPointer<ConnectionLifecycle> self, QCoro::Task<void> connecting) -> QCoro::Task<void> {
            co_await std::move(connecting);
            if (self)
                self->m_running = false;
        }(QPointer<ConnectionLifecycle>(this), connectLogged(m_context, m_context.deviceName())),
        lcContext(), "automatic connect");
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
    // No embedding host offers a product name in this program: the name is empty.
    if (m_context.matchMode() && !m_context.deviceName().isEmpty())
        m_context.work().start(connectLogged(m_context, QString()), lcContext(),
                               "connect on arrival");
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
