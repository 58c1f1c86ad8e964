#include "DeviceContext.h"

#include "ContextLogging.h"
#include "Navigation.h"

#include "hid/DeviceDiscovery.h"
#include "hid/HidSession.h"
#include "i18n/Translator.h"
#include "keys/AssignmentLabel.h"
#include "macros/MacroRules.h"
#include "macros/MacroStore.h"
#include "profiles/ProfileRecord.h"
#include "profiles/ProfileStore.h"
#include "protocol/DeviceLayout.h"
#include "store/LocalStore.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace t3orb {

namespace {

constexpr int MacroAssignment = 0x70;
const QString FireKeyDelayKey = QStringLiteral("fireKey_delayTime");
const QString FireKeyTimesKey = QStringLiteral("fireKey_times");

JsonDocument document(const nlohmann::ordered_json &json) {
    return std::make_shared<const nlohmann::ordered_json>(json);
}

// A pause that never ends early (coarse timers may fire a little before their time).
QCoro::Task<void> settle(int milliseconds) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(milliseconds);
    co_await timer;
}

} // namespace

DeviceContext::DeviceContext(HidSession &hid, LocalStore &store, Translator &translator,
                             Navigation &navigation, QObject *parent)
    : QObject(parent), m_hid(hid), m_store(store), m_translator(translator),
      m_navigation(navigation), m_profile(std::make_unique<ProfileStore>(store)),
      m_macro(std::make_unique<MacroStore>(store)) {
    // The DPI limits are known before any mouse: the built-in layout's.
    try {
        setMouseDPIInfo(
            document(loadLayoutDocument(QStringLiteral("mouse_info_qx7")).at("dpiConfig")));
    } catch (const std::exception &e) {
        qCWarning(lcContext) << "the built-in layout has no DPI limits:" << e.what();
    }
    if (const auto color = store.value(QStringLiteral("mouse_color")); color && !color->isEmpty())
        m_mouseColor = *color;
    connect(&m_translator, &Translator::languageChanged, this, &DeviceContext::renameFireKeyMacros);
    connect(m_profile.get(), &ProfileStore::profilesChanged, this,
            &DeviceContext::followActiveProfile);
    connect(this, &DeviceContext::profileIndexChanged, this, &DeviceContext::followActiveProfile);
    connect(this, &DeviceContext::connectModeChanged, this, &DeviceContext::restartOnlineWatch);
    connect(this, &DeviceContext::connectedMouseChanged, this, &DeviceContext::restartOnlineWatch);
}

DeviceContext::~DeviceContext() = default;

template <typename T>
void DeviceContext::assign(T &field, const T &value, void (DeviceContext::*changed)()) {
    if (field == value)
        return;
    field = value;
    emit(this->*changed)();
}

QString DeviceContext::t(const QString &key) const {
    return m_translator.t(key);
}

void DeviceContext::setConnectedMouse(std::shared_ptr<MouseProtocol> mouse) {
    if (m_connectedMouse == mouse)
        return;
    m_connectedMouse = std::move(mouse);
    setDeviceStatus(m_connectedMouse != nullptr);
    emit connectedMouseChanged();
}

void DeviceContext::disconnectMouse() {
    setConnectedMouse(nullptr);
}

void DeviceContext::updateDeviceOnlineByAddress(const QString &address, bool online) {
    if (address.isEmpty() || m_deviceOnlineMap.value(address, !online) == online)
        return;
    DeviceOnlineMap map = m_deviceOnlineMap;
    map.insert(address, online);
    setDeviceOnlineMap(map);
}

QCoro::Task<std::shared_ptr<MouseProtocol>> DeviceContext::chooseMouse(QList<HidFilter> filters,
                                                                       QString productName) {
    QPointer<DeviceContext> self(this);
    QList<HidCacheEntry> entries = co_await m_hid.discovery().devices(false, std::move(filters));
    if (!self)
        co_return std::shared_ptr<MouseProtocol>();
    std::optional<HidCacheEntry> chosen;
    if (entries.size() == 1) {
        chosen = entries.first();
    } else if (entries.size() > 1) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto &a, const auto &b) { return a.vendorId < b.vendorId; });
        if (productName.isEmpty()) {
            chosen = entries.first();
        } else {
            for (const HidCacheEntry &entry : entries) {
                if (entry.productName == productName) {
                    chosen = entry;
                    break;
                }
            }
            // No listed name matches: ask each mouse for its id, the name may follow from it.
            for (qsizetype i = 0; !chosen && i < entries.size(); ++i) {
                MouseProtocol probe(CommandTransport(m_hid, entries[i].address));
                const QString id = co_await probe.getDeviceId();
                if (!self)
                    co_return std::shared_ptr<MouseProtocol>();
                if (deviceDisplayName(entries[i].productName, id) == productName)
                    chosen = entries[i];
            }
        }
    }
    if (!chosen)
        co_return std::shared_ptr<MouseProtocol>();
    co_return std::make_shared<MouseProtocol>(CommandTransport(m_hid, chosen->address));
}

void DeviceContext::applyDefaults(const DefaultsRecord &defaults) {
    setMouseLayout(document(defaults.keysLayout));
    setMouseConfig(std::make_shared<const DefaultsRecord>(defaults));
    setMouseKeys(defaults.keys);
    setMouseDPIInfo(document(defaults.dpiConfig));
    setMouseDPIGroups(document(defaults.dpi));
}

QCoro::Task<bool> DeviceContext::connectMouse(QList<HidFilter> filters, QString productName) {
    QPointer<DeviceContext> self(this);
    std::shared_ptr<MouseProtocol> mouse = co_await chooseMouse(std::move(filters), productName);
    if (!self)
        co_return false;
    if (!mouse) {
        qCWarning(lcContext) << "connectedMouse undefined, not find device!";
        co_return false;
    }
    setConnectedMouse(mouse);

    QString id;
    try {
        id = co_await mouse->getDeviceId();
    } catch (const std::exception &e) {
        qCWarning(lcContext) << "reading the device id failed:" << e.what();
    }
    if (!self)
        co_return false;
    setDeviceId(id);

    mouse->addListener(QStringLiteral("version"), [self](const DispatchRecord &record) {
        qCInfo(lcContext).noquote() << "versionData" << record.version;
        if (self)
            self->setDeviceVersion(record.version);
    });

    const std::optional<DefaultsRecord> defaults = loadDefaultConfig(id);
    if (!defaults)
        throw std::runtime_error("no built-in layout for device id \"" + id.toStdString() + "\"");
    applyDefaults(*defaults);

    co_await initAllMouseData(mouse, id);
    if (!self)
        co_return false;
    co_await settle(ConnectSettleMs);
    if (!self)
        co_return false;

    mouse->addListener(QStringLiteral("statu"), [self](const DispatchRecord &record) {
        if (!self || !record.dpi || !record.reportRate)
            return;
        self->setMouseDpi(*record.dpi);
        self->setMouseReportRate(*record.reportRate);
        if (auto config = self->mouseConfigInfo()) {
            config->dpi_index = *record.dpi;
            config->report_rate = *record.reportRate;
            self->setMouseConfigInfo(config);
            self->m_profile->updateMouseConfig(self->profileIndex(), *config);
        }
    });
    mouse->addListener(QStringLiteral("battery"), [self](const DispatchRecord &record) {
        if (!self)
            return;
        self->setBattery(record.battery.value_or(0));
        self->setChargeFlag(record.charge_flag.value_or(0));
    });
    co_return true;
}

QCoro::Task<void> DeviceContext::initAllMouseData(std::shared_ptr<MouseProtocol> mouse,
                                                  QString deviceId) {
    QPointer<DeviceContext> self(this);
    const QString productName = m_navigation.productName().value_or(QString());
    if (deviceId.isEmpty()) {
        deviceId = co_await mouse->getDeviceId();
        if (!self)
            co_return;
    }
    setDeviceId(deviceId);

    m_profile->initProfiles(deviceId);
    followActiveProfile();

    MacroList macros = m_macro->initMacro(deviceId);
    if (std::any_of(macros.begin(), macros.end(), isFireKeyMacro)) {
        const QString name = t(QStringLiteral("fireKey"));
        for (Macro &macro : macros) {
            if (isFireKeyMacro(macro))
                macro.name = name;
        }
        m_macro->setMacroList(macros);
    }

    setDeviceName(productName);
    setConnectMode(mouse->getConnectMode());

    co_await mouse->getVersionInfo(); // the lasting "version" listener takes the answer
    if (!self)
        co_return;

    const std::optional<BatteryInfo> battery = co_await mouse->getBatteryInfo();
    if (!self)
        co_return;
    if (battery && battery->battery_value > 0) {
        setBattery(battery->battery_value);
        setChargeFlag(battery->charge_flag);
    }

    const std::optional<DefaultsRecord> defaults = loadDefaultConfig(deviceId);
    if (!defaults)
        throw std::runtime_error("no built-in layout for device id \"" + deviceId.toStdString() +
                                 "\"");
    const std::optional<MouseKeyList> read =
        co_await mouse->getMouseKeys(int(defaults->keys.size()));
    if (!self)
        co_return;
    if (read) {
        const MacroList current = m_macro->macroList();
        MouseKeyList keys;
        for (qsizetype i = 0; i < defaults->keys.size(); ++i) {
            MouseKey key = defaults->keys[i];
            if (i < read->size() && (*read)[i].type != 0x00 && (*read)[i].type != 0xFF) {
                const MouseKey &fromMouse = (*read)[i];
                key.type = fromMouse.type;
                key.code1 = fromMouse.code1;
                key.code2 = fromMouse.code2;
                key.code3 = fromMouse.code3;
                key.keyName =
                    key.type == MacroAssignment && key.code1 >= 0 && key.code1 < current.size()
                        ? current[key.code1].name
                        : keys::assignmentLabel(key.type, key.code1, key.code2, key.code3,
                                                m_translator);
            }
            keys.append(key);
        }
        setMouseKeys(keys);
        m_profile->updateMouseKeys(activeProfileOr(m_profileIndex), keys);
        followActiveProfile();
    }

    const std::optional<MouseConfig> config = co_await mouse->getMouseConfigInfo();
    if (!self)
        co_return;
    if (config && config->dpi1_value > 0 && config->dpi1_value < 65000) {
        setDpiSyncData(true);
        setMouseDpi(config->dpi_index);
        setMouseReportRate(config->report_rate);
        setMouseConfigInfo(config);
        m_profile->updateMouseConfig(activeProfileOr(m_profileIndex), *config);
        followActiveProfile();
    }
}

int DeviceContext::activeProfileOr(int fallback) const {
    return activeProfileIndex(m_profile->profiles()).value_or(fallback);
}

void DeviceContext::followActiveProfile() {
    const int active = activeProfileOr(m_profileIndex);
    if (active != m_profileIndex)
        setProfileIndex(active);
}

void DeviceContext::storeKeysInProfile(const MouseKeyList &keys) {
    setMouseKeys(keys);
    m_profile->updateMouseKeys(m_profileIndex, keys);
}

void DeviceContext::storeConfigInProfile(const MouseConfig &config) {
    setMouseConfigInfo(config);
    m_profile->updateMouseConfig(m_profileIndex, config);
}

void DeviceContext::loadCustomProfile(const nlohmann::ordered_json &profile) {
    const MouseConfig config =
        MouseConfig::fromJson(profile.value("defaultConfig", nlohmann::ordered_json::object()));
    MouseKeyList keys;
    for (const auto &key : profile.value("mouseKeys", nlohmann::ordered_json::array()))
        keys.append(MouseKey::fromJson(key));
    setMouseConfigInfo(config);
    setMouseKeys(keys);
    setDpiSyncData(true);
    if (m_connectedMouse) {
        // Started in this order and not waited for: the queue keeps the order.
        m_connectedMouse->setMouseKeys(keys);
        m_connectedMouse->setMouseConfigData(config);
        m_connectedMouse->setLightMode(config.lighting_effect);
    }
}

namespace {

// Drops every rapid-fire macro; true when there was one.
bool removeFireKeyMacros(MacroStore &store) {
    QList<int> positions;
    const MacroList macros = store.macroList();
    for (qsizetype i = 0; i < macros.size(); ++i) {
        if (isFireKeyMacro(macros[i]))
            positions.append(int(i));
    }
    if (positions.isEmpty())
        return false;
    store.deleteMacros(positions);
    return true;
}

} // namespace

QCoro::Task<void> DeviceContext::resetSingleKey(std::shared_ptr<MouseProtocol> mouse, int n) {
    QPointer<DeviceContext> self(this);
    const std::optional<DefaultsRecord> defaults = loadDefaultConfig(m_deviceId);
    if (!defaults || n < 0 || n >= m_mouseKeys.size() || n >= defaults->keys.size())
        co_return;
    MouseKeyList keys = m_mouseKeys;
    const MouseKey current = keys[n];
    const MouseKey &fallback = defaults->keys[n];
    keys[n].keyName = fallback.keyName;
    keys[n].type = fallback.type;
    keys[n].code1 = fallback.code1;
    keys[n].code2 = fallback.code2;
    keys[n].code3 = fallback.code3;

    bool macroDeleted = false;
    const MacroList macros = m_macro->macroList();
    if (current.type == MacroAssignment && current.code1 >= 0 && current.code1 < macros.size() &&
        isFireKeyMacro(macros[current.code1])) {
        const bool sharedWithAnother =
            std::any_of(keys.begin(), keys.end(), [&](const MouseKey &k) {
                return k.index != current.index && k.type == MacroAssignment &&
                       k.code1 == current.code1;
            });
        if (!sharedWithAnother) {
            m_macro->deleteMacro(current.code1);
            for (MouseKey &k : keys) {
                if (k.type == MacroAssignment && k.code1 > current.code1)
                    --k.code1;
            }
            macroDeleted = true;
        }
    }
    storeKeysInProfile(keys);
    if (!mouse)
        co_return;
    if (macroDeleted) {
        co_await mouse->setMacro(m_macro->macroList());
        if (!self)
            co_return;
    }
    co_await mouse->setMouseKeys(keys);
}

QCoro::Task<void> DeviceContext::resetAllMouseKeys(std::shared_ptr<MouseProtocol> mouse) {
    QPointer<DeviceContext> self(this);
    const std::optional<DefaultsRecord> defaults = loadDefaultConfig(m_deviceId);
    if (!defaults)
        co_return;
    const bool fireKeyRemoved = removeFireKeyMacros(*m_macro);
    m_store.remove(FireKeyDelayKey);
    m_store.remove(FireKeyTimesKey);
    qCInfo(lcContext) << "resetAllMouseKeys" << defaults->keys.size() << "default keys";
    storeKeysInProfile(defaults->keys);
    if (!mouse)
        co_return;
    co_await mouse->resetAllMouseKeys(defaults->keys);
    if (!self)
        co_return;
    if (fireKeyRemoved)
        co_await mouse->setMacro(m_macro->macroList());
}

QCoro::Task<void> DeviceContext::restoreFactorySettings(std::shared_ptr<MouseProtocol> mouse) {
    QPointer<DeviceContext> self(this);
    const std::optional<DefaultsRecord> defaults = loadDefaultConfig(m_deviceId);
    if (!defaults)
        co_return;
    const bool fireKeyRemoved = removeFireKeyMacros(*m_macro);
    m_store.remove(FireKeyDelayKey);
    m_store.remove(FireKeyTimesKey);
    qCInfo(lcContext).noquote() << "config" << QString::fromStdString(defaults->config.dump());
    applyDefaults(*defaults);

    const MouseConfig config = MouseConfig::fromJson(defaults->config);
    setDpiSyncData(true);
    storeConfigInProfile(config);
    if (mouse) {
        co_await mouse->setMouseConfigData(config);
        if (!self)
            co_return;
        co_await mouse->setLightMode(config.lighting_effect);
        if (!self)
            co_return;
    }
    storeKeysInProfile(defaults->keys);
    if (!mouse)
        co_return;
    co_await mouse->resetAllMouseKeys(defaults->keys);
    if (!self)
        co_return;
    if (fireKeyRemoved)
        co_await mouse->setMacro(m_macro->macroList());
}

void DeviceContext::renameFireKeyMacros() {
    MacroList macros = m_macro->macroList();
    if (!std::any_of(macros.begin(), macros.end(), isFireKeyMacro))
        return;
    const QString name = t(QStringLiteral("fireKey"));
    for (Macro &macro : macros) {
        if (isFireKeyMacro(macro))
            macro.name = name;
    }
    m_macro->setMacroList(macros);
    MouseKeyList keys = m_mouseKeys;
    for (MouseKey &key : keys) {
        if (key.type == MacroAssignment && key.code1 >= 0 && key.code1 < macros.size() &&
            isFireKeyMacro(macros[key.code1]))
            key.keyName = name;
    }
    storeKeysInProfile(keys);
    if (m_connectedMouse) {
        // Both started without waiting: the button frame may fall between two macro frames.
        m_connectedMouse->setMacro(macros);
        m_connectedMouse->setMouseKeys(keys);
    }
}

void DeviceContext::restartOnlineWatch() {
    // The previous watch's late answers and its listener go.
    if (m_onlineWatchAlive)
        *m_onlineWatchAlive = false;
    m_onlineWatchAlive.reset();
    if (auto previous = m_onlineWatchMouse.lock())
        previous->removeListener(m_onlineWatchListener);
    m_onlineWatchMouse.reset();
    if (!onlineWatchEnabled || !m_connectedMouse || m_connectMode != ReceiverMode) {
        setShowOfflineOverlay(false);
        return;
    }
    auto alive = std::make_shared<bool>(true);
    m_onlineWatchAlive = alive;
    std::shared_ptr<MouseProtocol> mouse = m_connectedMouse;
    const QString address = mouse->api.address;
    QPointer<DeviceContext> self(this);
    auto apply = [self, alive, address](bool online) {
        if (!self || !*alive)
            return;
        self->setShowOfflineOverlay(!online);
        self->updateDeviceOnlineByAddress(address, online);
    };
    [](std::shared_ptr<MouseProtocol> mouse, auto apply) -> QCoro::Task<void> {
        try {
            const std::optional<int> answer = co_await mouse->getDeviceOnline();
            apply(answer == 2);
        } catch (const std::exception &) {
            apply(false);
        }
    }(mouse, apply);
    m_onlineWatchMouse = mouse;
    m_onlineWatchListener =
        mouse->addListener(QStringLiteral("device_online"), [apply](const DispatchRecord &record) {
            if (record.online)
                apply(*record.online == 2);
        });
}

void DeviceContext::setDeviceStatus(bool value) {
    assign(m_deviceStatus, value, &DeviceContext::deviceStatusChanged);
}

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

void DeviceContext::setMouseConfigInfo(const std::optional<MouseConfig> &value) {
    assign(m_mouseConfigInfo, value, &DeviceContext::mouseConfigInfoChanged);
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

void DeviceContext::setMouseDpi(int value) {
    assign(m_mouseDpi, value, &DeviceContext::mouseDpiChanged);
}

void DeviceContext::setMouseReportRate(int value) {
    assign(m_mouseReportRate, value, &DeviceContext::mouseReportRateChanged);
}

void DeviceContext::setBattery(int value) {
    assign(m_battery, value, &DeviceContext::batteryChanged);
}

void DeviceContext::setChargeFlag(int value) {
    assign(m_chargeFlag, value, &DeviceContext::chargeFlagChanged);
}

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

void DeviceContext::setMatchMode(bool value) {
    assign(m_matchMode, value, &DeviceContext::matchModeChanged);
}
} // namespace t3orb
