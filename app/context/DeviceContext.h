#pragma once

#include "Features.h"
#include "base/WorkTracker.h"
#include "protocol/Macro.h"
#include "protocol/MouseConfig.h"
#include "protocol/MouseKey.h"
#include "protocol/MouseProtocol.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

namespace t3orb {

class HidSession;
class LocalStore;
class MacroStore;
class Navigation;
class ProfileStore;
class Translator;
struct DefaultsRecord;

using JsonDocument = std::shared_ptr<const nlohmann::ordered_json>;
using DeviceOnlineMap = QHash<QString, bool>;

// The one store of device and program state that every screen reads and changes. It opens the
// chosen mouse, runs the connect sequence, follows what the mouse reports on its own and owns the
// profile and macro stores. Every field has a change signal, so a screen shows a change at once.
// The user actions that change it (a DPI step, a reset, a profile switch) live in each
// subsystem's actions/ folder and are made of the state steps below.
class DeviceContext : public QObject {
    Q_OBJECT
public:
    DeviceContext(HidSession &hid, LocalStore &store, Translator &translator,
                  Navigation &navigation, QObject *parent = nullptr);
    ~DeviceContext() override;

    bool deviceStatus() const { return m_deviceStatus; }
    void setDeviceStatus(bool value);
    const QString &deviceName() const { return m_deviceName; }
    void setDeviceName(const QString &value);
    const QString &deviceId() const { return m_deviceId; }
    void setDeviceId(const QString &value);
    const QString &deviceVersion() const { return m_deviceVersion; }
    void setDeviceVersion(const QString &value);
    const QString &dongleVersion() const { return m_dongleVersion; }
    void setDongleVersion(const QString &value);
    const QString &connectMode() const { return m_connectMode; }
    const QString &currentTab() const { return m_currentTab; }
    void setCurrentTab(const QString &value);
    int selKeyIndex() const { return m_selKeyIndex; }
    void setSelKeyIndex(int value);
    const JsonDocument &mouseLayout() const { return m_mouseLayout; }
    void setMouseLayout(const JsonDocument &value);
    const MouseKeyList &mouseKeys() const { return m_mouseKeys; }
    void setMouseKeys(const MouseKeyList &value);
    const std::shared_ptr<const DefaultsRecord> &mouseConfig() const { return m_mouseConfig; }
    const std::optional<MouseConfig> &mouseConfigInfo() const { return m_mouseConfigInfo; }
    void setMouseConfigInfo(const std::optional<MouseConfig> &value);
    const JsonDocument &mouseDPIInfo() const { return m_mouseDPIInfo; }
    void setMouseDPIInfo(const JsonDocument &value);
    const JsonDocument &mouseDPIGroups() const { return m_mouseDPIGroups; }
    void setMouseDPIGroups(const JsonDocument &value);
    bool dpiSyncData() const { return m_dpiSyncData; }
    void setDpiSyncData(bool value);
    int mouseDpi() const { return m_mouseDpi; }
    void setMouseDpi(int value);
    int mouseReportRate() const { return m_mouseReportRate; }
    void setMouseReportRate(int value);
    int battery() const { return m_battery; }
    // False until the mouse has told its battery level (answer or report); battery() is a
    // placeholder until then.
    bool batteryKnown() const { return m_batteryKnown; }
    int chargeFlag() const { return m_chargeFlag; }
    int profileIndex() const { return m_profileIndex; }
    void setProfileIndex(int value);
    const QString &mouseColor() const { return m_mouseColor; }
    void setMouseColor(const QString &value);
    bool hasMacroType4() const { return m_hasMacroType4; }
    void setHasMacroType4(bool value);
    const DeviceOnlineMap &deviceOnlineMap() const { return m_deviceOnlineMap; }
    void setDeviceOnlineMap(const DeviceOnlineMap &value);
    bool showOfflineOverlay() const { return m_showOfflineOverlay; }
    void setShowOfflineOverlay(bool value);
    bool matchMode() const { return m_matchMode; }
    void setMatchMode(bool value);

    // --- profile switches ---
    // A switch of the active profile runs (its writes to the mouse have not all ended): the
    // switches of the panel, the tray and the programs in front wait for it, never overlap.
    bool profileSwitchRunning() const { return m_profileSwitchRunning; }
    void setProfileSwitchRunning(bool value);
    // Work that must not see the profile change under it (a macro recording, a firmware update)
    // holds automatic switches back for as long as it keeps the returned token; a hand-made
    // switch still goes. The token may outlive the context.
    [[nodiscard]] std::shared_ptr<void> holdAutomaticSwitches();
    bool automaticSwitchesHeld() const { return m_automaticSwitchHolds > 0; }

    // The open mouse, or none; set together with deviceStatus.
    const std::shared_ptr<MouseProtocol> &connectedMouse() const { return m_connectedMouse; }

    QString t(const QString &key) const;
    // Screens follow its languageChanged to show their texts again.
    Translator &translator() { return m_translator; }
    ProfileStore &profile() { return *m_profile; }
    MacroStore &macro() { return *m_macro; }
    LocalStore &localStore() { return m_store; }
    // The HID layer and the location the context works on, for screens that reach the mouse
    // outside the protocol (the firmware update).
    HidSession &hid() { return m_hid; }
    Navigation &navigation() { return m_navigation; }
    // The session's owner of work started and not awaited: every write a screen does not wait
    // for starts here.
    WorkTracker &work();

    // --- operations ---
    QCoro::Task<bool> connectMouse(QList<HidFilter> filters, QString productName = {});
    void disconnectMouse();
    QCoro::Task<void> initAllMouseData(std::shared_ptr<MouseProtocol> mouse, QString deviceId);
    void updateDeviceOnlineByAddress(const QString &address, bool online);
    // The state steps the user actions (in each subsystem's actions/ folder) are made of.
    // The layout's defaults: buttons, layout, DPI tables and the record of defaults.
    void applyDefaults(const DefaultsRecord &defaults);
    // The buttons, or the configuration record, into the context and the current profile.
    void storeKeysInProfile(const MouseKeyList &keys);
    void storeConfigInProfile(const MouseConfig &config);
    // A record that replaces the screens' values (read from the mouse, a profile loaded): stored,
    // then announced with the DPI sync flag.
    void replaceMouseConfigInfo(const MouseConfig &config);

    // What this build offers (the online watch, the fixed device id); tests switch parts on.
    Features features = Features::fromBuild();
    // The pause at the end of the connect sequence, before the lasting listeners.
    static constexpr int ConnectSettleMs = 100;
    // A front end that only reads and ends (the command line's `show`) has no lasting listeners
    // to settle and may skip the pause; everyone else keeps it.
    int connectSettleMs = ConnectSettleMs;

signals:
    void deviceStatusChanged();
    void deviceNameChanged();
    void deviceIdChanged();
    void deviceVersionChanged();
    void dongleVersionChanged();
    void connectModeChanged();
    void currentTabChanged();
    void selKeyIndexChanged();
    void mouseLayoutChanged();
    void mouseKeysChanged();
    void mouseConfigChanged();
    void mouseConfigInfoChanged();
    void mouseDPIInfoChanged();
    void mouseDPIGroupsChanged();
    void dpiSyncDataChanged();
    void mouseDpiChanged();
    void mouseReportRateChanged();
    // The mouse itself changed its DPI level or polling rate (its own buttons), as it reported
    // on its own; not sent for changes the program made.
    void mouseChangedItsStatus(bool dpiLevelChanged, bool reportRateChanged);
    void batteryChanged();
    void chargeFlagChanged();
    void profileIndexChanged();
    void mouseColorChanged();
    void hasMacroType4Changed();
    void deviceOnlineMapChanged();
    void showOfflineOverlayChanged();
    void matchModeChanged();
    void profileSwitchRunningChanged();
    // The last hold of automatic switches ended, or the first began.
    void automaticSwitchesHeldChanged();
    void connectedMouseChanged();

private:
    void setConnectMode(const QString &value);
    void setMouseConfig(const std::shared_ptr<const DefaultsRecord> &value);
    void setBattery(int value);
    void setChargeFlag(int value);
    // Sets a field and announces it, unless it already has the value.
    template <typename T> void assign(T &field, const T &value, void (DeviceContext::*changed)());
    void setConnectedMouse(std::shared_ptr<MouseProtocol> mouse);
    // The mouse to open among the granted ones, by the product-name rules; none when no match.
    QCoro::Task<std::shared_ptr<MouseProtocol>> chooseMouse(QList<HidFilter> filters,
                                                            QString productName);
    void followActiveProfile();
    int activeProfileOr(int fallback) const;
    // Gives every rapid-fire macro the current translation of its name; false when none.
    bool nameFireKeyMacros();
    // The rapid-fire macros and the buttons that play them follow a language change.
    void renameFireKeyMacros();
    void restartOnlineWatch();

    HidSession &m_hid;
    LocalStore &m_store;
    Translator &m_translator;
    Navigation &m_navigation;
    std::unique_ptr<ProfileStore> m_profile;
    std::unique_ptr<MacroStore> m_macro;
    std::shared_ptr<MouseProtocol> m_connectedMouse;
    quint64 m_onlineWatchListener = 0;
    std::weak_ptr<MouseProtocol> m_onlineWatchMouse;
    // Counts the online watches started: only the latest one's answers count.
    quint64 m_onlineWatch = 0;

    bool m_deviceStatus{false};
    QString m_deviceName;
    QString m_deviceId;
    QString m_deviceVersion{QStringLiteral("1.0.1")};
    QString m_dongleVersion{QStringLiteral("1.0.1")};
    QString m_connectMode{QStringLiteral("USB")};
    QString m_currentTab{QStringLiteral("home")};
    int m_selKeyIndex{-1};
    JsonDocument m_mouseLayout;
    MouseKeyList m_mouseKeys;
    std::shared_ptr<const DefaultsRecord> m_mouseConfig;
    std::optional<MouseConfig> m_mouseConfigInfo;
    JsonDocument m_mouseDPIInfo;
    JsonDocument m_mouseDPIGroups;
    bool m_dpiSyncData{true};
    int m_mouseDpi{0};
    int m_mouseReportRate{0};
    int m_battery{0};
    bool m_batteryKnown{false};
    int m_chargeFlag{0};
    int m_profileIndex{0};
    QString m_mouseColor{QStringLiteral("white")};
    bool m_hasMacroType4{true};
    DeviceOnlineMap m_deviceOnlineMap;
    bool m_showOfflineOverlay{false};
    bool m_matchMode{false};
    bool m_profileSwitchRunning{false};
    int m_automaticSwitchHolds{0};
};

} // namespace t3orb
