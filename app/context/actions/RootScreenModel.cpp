#include "RootScreenModel.h"

#include "context/DeviceContext.h"
#include "context/Navigation.h"

namespace t3orb {

RootScreenModel::RootScreenModel(DeviceContext &context, Navigation &navigation, Features features,
                                 QObject *parent)
    : QObject(parent), m_context(context), m_navigation(navigation),
      m_features(std::move(features)) {
    for (auto signal :
         {&DeviceContext::currentTabChanged, &DeviceContext::deviceNameChanged,
          &DeviceContext::deviceStatusChanged, &DeviceContext::showOfflineOverlayChanged})
        connect(&context, signal, this, &RootScreenModel::changed);
}

RootScreenModel::Page RootScreenModel::page() const {
    const bool deviceOpen = !m_context.currentTab().isEmpty() &&
                            !m_context.deviceName().isEmpty() && m_context.deviceStatus();
    return deviceOpen ? Page::Device : Page::Home;
}

bool RootScreenModel::offlineOverlayShown() const {
    return m_features.onlineStatus2_4G && m_context.showOfflineOverlay();
}

void RootScreenModel::openMouse(const QString &displayName) {
    if (displayName.isEmpty())
        return;
    m_context.setDeviceName(displayName);
    m_context.setCurrentTab(QStringLiteral("home"));
    m_navigation.replace(Navigation::withProductName(QStringLiteral("/"), displayName));
}

void RootScreenModel::backToHome() {
    // The name goes first: the automatic connect runs on every change of the open state and
    // would open the mouse again while it still had a name to look for.
    m_context.setDeviceName(QString());
    m_context.disconnectMouse();
    m_context.setCurrentTab(QString());
    m_navigation.replace(QStringLiteral("/"));
}

void RootScreenModel::backToHomeAndRestart() {
    backToHome();
    emit restartRequested();
}

} // namespace t3orb
