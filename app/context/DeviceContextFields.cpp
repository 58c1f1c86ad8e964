/*
 * Changes the context's fields and tells listeners about it. Nearly all setters pass through
 * assign, which compares, stores and then emits, so a handler reads the new value and may call a
 * setter again without looping on an equal one. DPI level and report rate are clamped first, the
 * first battery level skips the comparison, and holds on automatic switches are counted and
 * released through a token.
 */
#include "DeviceContext.h"

#include "protocol/DeviceLayout.h"

#include <QPointer>

#include <nlohmann/json.hpp>

// The fields' setters: each announces a real change, and only that.
namespace t3orb {

// Field and value share one T, so both must have exactly the same type. The template is defined in
// this source file, so setters that use it belong here.
template <typename T>
void DeviceContext::assign(T &field, const T &value, void (DeviceContext::*changed)()) {
    // For the shared_ptr fields this compares addresses: new content must arrive in a new object
    // to be announced.
    if (field == value)
        return;
    field = value;
    emit(this->*changed)();
}

void DeviceContext::setDeviceStatus(bool value) {
    assign(m_deviceStatus, value, &DeviceContext::deviceStatusChanged);
}

// ConnectionLifecycle listens to this change: a non-empty name set while no mouse is open can
// start a connect, an empty one cannot.
void DeviceContext::setDeviceName(const QString &value) {
    assign(m_deviceName, value, &DeviceContext::deviceNameChanged);
}

void DeviceContext::setDeviceId(const QString &value) {
    assign(m_deviceId, value, &DeviceContext::deviceIdChanged);
}

void DeviceContext::setDeviceVersion(const QString &value) {
    assign(m_deviceVersion, value, &DeviceContext::deviceVersionChanged);
}

void DeviceContext::setDongleVersion(const QString &value) {
    assign(m_dongleVersion, value, &DeviceContext::dongleVersionChanged);
}

void DeviceContext::setConnectMode(const QString &value) {
    assign(m_connectMode, value, &DeviceContext::connectModeChanged);
}

void DeviceContext::setCurrentTab(const QString &value) {
    assign(m_currentTab, value, &DeviceContext::currentTabChanged);
}

void DeviceContext::setSelKeyIndex(int value) {
    assign(m_selKeyIndex, value, &DeviceContext::selKeyIndexChanged);
}

void DeviceContext::setMouseLayout(const JsonDocument &value) {
    assign(m_mouseLayout, value, &DeviceContext::mouseLayoutChanged);
}

void DeviceContext::setMouseKeys(const MouseKeyList &value) {
    assign(m_mouseKeys, value, &DeviceContext::mouseKeysChanged);
}

void DeviceContext::setMouseConfig(const std::shared_ptr<const DefaultsRecord> &value) {
    assign(m_mouseConfig, value, &DeviceContext::mouseConfigChanged);
}

// Leaves the DPI sync flag alone; replaceMouseConfigInfo is the variant that raises it.
void DeviceContext::setMouseConfigInfo(const std::optional<MouseConfig> &value) {
    assign(m_mouseConfigInfo, value, &DeviceContext::mouseConfigInfoChanged);
}

// The flag's signal comes only if the flag was down. While it is still up, a second record is
// announced by mouseConfigInfoChanged alone.
void DeviceContext::replaceMouseConfigInfo(const MouseConfig &config) {
    setMouseConfigInfo(config);
    // Raised after the record is in place: a screen that re-reads on the flag finds this one.
    setDpiSyncData(true);
}

void DeviceContext::setMouseDPIInfo(const JsonDocument &value) {
    assign(m_mouseDPIInfo, value, &DeviceContext::mouseDPIInfoChanged);
}

void DeviceContext::setMouseDPIGroups(const JsonDocument &value) {
    assign(m_mouseDPIGroups, value, &DeviceContext::mouseDPIGroupsChanged);
}

void DeviceContext::setDpiSyncData(bool value) {
    assign(m_dpiSyncData, value, &DeviceContext::dpiSyncDataChanged);
}

// Screens index the level and rate lists with these; a mouse that answers nonsense must not push
// them outside those lists.
void DeviceContext::setMouseDpi(int value) {
    // Clamped before the comparison, so a value that clamps to the current level sends no signal.
    assign(m_mouseDpi, MouseConfig::clampDpiLevel(value), &DeviceContext::mouseDpiChanged);
}

void DeviceContext::setMouseReportRate(int value) {
    assign(m_mouseReportRate, MouseConfig::clampReportRate(value),
           &DeviceContext::mouseReportRateChanged);
}

void DeviceContext::setBattery(int value) {
    if (!m_batteryKnown) {
        // The first level told is news even when it equals the placeholder.
        m_batteryKnown = true;
        // With the placeholder at 0, a first level of 0 is announced and a second 0 is silent. The
        // known flag is set before the signal, so handlers can rely on it.
        m_battery = value;
        emit batteryChanged();
        return;
    }
    assign(m_battery, value, &DeviceContext::batteryChanged);
}

void DeviceContext::setChargeFlag(int value) {
    assign(m_chargeFlag, value, &DeviceContext::chargeFlagChanged);
}

// The index stays only if the store agrees: with profile 0 active, setting 2 emits,
// followActiveProfile sets 0 again and a second signal follows. Make the profile active in the
// store first.
void DeviceContext::setProfileIndex(int value) {
    assign(m_profileIndex, value, &DeviceContext::profileIndexChanged);
}

void DeviceContext::setMouseColor(const QString &value) {
    assign(m_mouseColor, value, &DeviceContext::mouseColorChanged);
}

void DeviceContext::setHasMacroType4(bool value) {
    assign(m_hasMacroType4, value, &DeviceContext::hasMacroType4Changed);
}

void DeviceContext::setDeviceOnlineMap(const DeviceOnlineMap &value) {
    assign(m_deviceOnlineMap, value, &DeviceContext::deviceOnlineMapChanged);
}

void DeviceContext::setShowOfflineOverlay(bool value) {
    assign(m_showOfflineOverlay, value, &DeviceContext::showOfflineOverlayChanged);
}

// While this is on, ConnectionLifecycle does not restart the session on a removal, and it
// reconnects on arrival if a device name is set.
void DeviceContext::setMatchMode(bool value) {
    assign(m_matchMode, value, &DeviceContext::matchModeChanged);
}

void DeviceContext::setProfileSwitchRunning(bool value) {
    assign(m_profileSwitchRunning, value, &DeviceContext::profileSwitchRunningChanged);
}

// Only the outer edges are announced: two holds take the count from 0 to 1 with a signal and to 2
// without, and the releases signal only on reaching 0.
std::shared_ptr<void> DeviceContext::holdAutomaticSwitches() {
    if (m_automaticSwitchHolds++ == 0)
        emit automaticSwitchesHeldChanged();
    const QPointer<DeviceContext> self(this);
    // The token owns a null pointer, so it tests as false although it holds; only its deleter
    // matters. That runs once, when the last copy goes, so copies share one hold.
    return {nullptr, [self](void *) {
                if (self && --self->m_automaticSwitchHolds == 0)
                    emit self->automaticSwitchesHeldChanged();
            }};
}
} // namespace t3orb
