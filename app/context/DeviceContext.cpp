/*
 * Opens a mouse, fills the program's shared state from it and keeps that state in step with the
 * active profile. connectMouse drives the path: chooseMouse picks an entry, the built-in defaults
 * go in first, initAllMouseData lays the mouse's own answers over them, and lasting listeners then
 * take its unasked reports. The coroutines hold a QPointer to the context and test it after a
 * wait, because the context may be destroyed while they are suspended. Changes travel through the
 * setters, whose signals also follow the active profile and restart the online watch.
 */
#include "DeviceContext.h"

#include "ContextLogging.h"
#include "Navigation.h"

#include "base/Clock.h"
#include "hid/DeviceDiscovery.h"
#include "hid/HidSession.h"
#include "i18n/Translator.h"
#include "keys/AssignmentLabel.h"
#include "macros/BindingUpkeep.h"
#include "macros/MacroRules.h"
#include "macros/MacroStore.h"
#include "profiles/ProfileRecord.h"
#include "profiles/ProfileStore.h"
#include "protocol/DeviceLayout.h"
#include "store/LocalStore.h"

#include <QPointer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace t3orb {

namespace {

// Copies the JSON into a new immutable document. The setters compare these pointers, not the
// contents, so a document made here counts as a change even when its text equals the old one.
JsonDocument document(const nlohmann::ordered_json &json) {
    return std::make_shared<const nlohmann::ordered_json>(json);
}

} // namespace

DeviceContext::DeviceContext(HidSession &hid, LocalStore &store, Translator &translator,
                             Navigation &navigation, QObject *parent)
    : QObject(parent), m_hid(hid), m_store(store), m_translator(translator),
      m_navigation(navigation), m_profile(std::make_unique<ProfileStore>(store, hid.clock())),
      m_macro(std::make_unique<MacroStore>(store)) {
    // The DPI limits are known before any mouse: the built-in layout's.
    try {
        setMouseDPIInfo(
            document(loadLayoutDocument(QStringLiteral("mouse_info_qx7")).at("dpiConfig")));
    } catch (const std::exception &e) {
        // Not fatal: the limits stay null until applyDefaults brings those of a connected mouse.
        qCWarning(lcContext) << "the built-in layout has no DPI limits:" << e.what();
    }
    // Goes straight into the field, since nobody can be connected to the signal during
    // construction. An empty stored colour counts as none and leaves the default.
    if (const auto color = store.value(QStringLiteral("mouse_color")); color && !color->isEmpty())
        m_mouseColor = *color;
    connect(&m_translator, &Translator::languageChanged, this, &DeviceContext::renameFireKeyMacros);
    connect(m_profile.get(), &ProfileStore::profilesChanged, this,
            &DeviceContext::followActiveProfile);
    // An index that differs from the store's active profile is pulled back to it. The loop ends
    // because a setter is silent once the value is equal.
    connect(this, &DeviceContext::profileIndexChanged, this, &DeviceContext::followActiveProfile);
    connect(this, &DeviceContext::connectModeChanged, this, &DeviceContext::restartOnlineWatch);
    connect(this, &DeviceContext::connectedMouseChanged, this, &DeviceContext::restartOnlineWatch);
}

// Defined here because the header only forward-declares ProfileStore and MacroStore, and their
// unique_ptrs need the complete types to delete them.
DeviceContext::~DeviceContext() = default;

WorkTracker &DeviceContext::work() {
    return m_hid.work();
}

QString DeviceContext::t(const QString &key) const {
    return m_translator.t(key);
}

void DeviceContext::setConnectedMouse(std::shared_ptr<MouseProtocol> mouse) {
    if (m_connectedMouse == mouse)
        return;
    // The pointer changes before either signal, so a handler of deviceStatusChanged already sees
    // the new mouse. Replacing one open mouse by another leaves the status true and raises
    // connectedMouseChanged alone.
    m_connectedMouse = std::move(mouse);
    setDeviceStatus(m_connectedMouse != nullptr);
    emit connectedMouseChanged();
}

void DeviceContext::disconnectMouse() {
    setConnectedMouse(nullptr);
}

// The parameters are taken by value, so the coroutine owns its copies across the waits.
QCoro::Task<std::shared_ptr<MouseProtocol>> DeviceContext::chooseMouse(QList<HidFilter> filters,
                                                                       QString productName) {
    QPointer<DeviceContext> self(this);
    QList<HidCacheEntry> entries = co_await m_hid.discovery().devices(false, std::move(filters));
    if (!self)
        co_return std::shared_ptr<MouseProtocol>();
    std::optional<HidCacheEntry> chosen;
    if (entries.size() == 1) {
        // A single mouse is taken whatever its name; productName only settles a choice among
        // several.
        chosen = entries.first();
    } else if (entries.size() > 1) {
        // Lower vendor ids come first, and the stable sort keeps the listing order among equal
        // ones. Both the nameless choice and the name searches below depend on this order.
        std::stable_sort(entries.begin(), entries.end(),
                         // A lambda inside a coroutine, which the check takes for the coroutine.
                         // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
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
                // The probes run one after another and stop at the first match. Each needs the
                // same fixedDeviceId as the mouse finally opened, or the two could report
                // different ids.
                MouseProtocol probe(CommandTransport(m_hid, entries[i].address));
                probe.fixedDeviceId = features.fixedDeviceId;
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
    auto mouse = std::make_shared<MouseProtocol>(CommandTransport(m_hid, chosen->address));
    mouse->fixedDeviceId = features.fixedDeviceId;
    co_return mouse;
}

// Replaces the screens' values only; the profile store is not touched here.
void DeviceContext::applyDefaults(const DefaultsRecord &defaults) {
    setMouseLayout(document(defaults.keysLayout));
    setMouseConfig(std::make_shared<const DefaultsRecord>(defaults));
    setMouseKeys(defaults.keys);
    setMouseDPIInfo(document(defaults.dpiConfig));
    setMouseDPIGroups(document(defaults.dpi));
}

// Returns false when no mouse is found or the context is gone, and throws when the id has no
// built-in layout. The local shared_ptr keeps the mouse alive through the waits, even if the
// context lets go of it. The "version" listener has to be in place before initAllMouseData asks
// for the version, because the answer is taken there and not from the call.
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
        // A failed read is not the end: the id stays empty, and initAllMouseData asks again if the
        // connect gets that far.
        qCWarning(lcContext) << "reading the device id failed:" << e.what();
    }
    if (!self)
        co_return false;
    setDeviceId(id);

    // A lambda inside a coroutine, which the check takes for the coroutine.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
    mouse->addListener(QStringLiteral("version"), [self](const DispatchRecord &record) {
        qCInfo(lcContext).noquote() << "versionData" << record.version;
        if (self)
            self->setDeviceVersion(record.version);
    });

    const std::optional<DefaultsRecord> defaults = loadDefaultConfig(id);
    if (!defaults)
        throw std::runtime_error("no built-in layout for device id \"" + id.toStdString() + "\"");
    // Goes before the reads, so screens have a complete layout while the mouse is still answering,
    // and anything it does not answer keeps its default.
    applyDefaults(*defaults);

    co_await initAllMouseData(mouse, id);
    if (!self)
        co_return false;
    co_await pause(m_hid.clock(), connectSettleMs);
    if (!self)
        co_return false;

    // A lambda inside a coroutine, which the check takes for the coroutine.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
    mouse->addListener(QStringLiteral("statu"), [self](const DispatchRecord &record) {
        if (!self || !record.dpi || !record.reportRate)
            return;
        // The comparison uses the stored values because the setters clamp: a report outside the
        // range that clamps to the current level is not a change.
        const int dpiBefore = self->mouseDpi();
        const int rateBefore = self->mouseReportRate();
        self->setMouseDpi(*record.dpi);
        self->setMouseReportRate(*record.reportRate);
        const bool dpiChanged = self->mouseDpi() != dpiBefore;
        const bool rateChanged = self->mouseReportRate() != rateBefore;
        // This is a copy. Editing the stored record in place would make the setter find it equal
        // and send no signal.
        if (auto config = self->mouseConfigInfo()) {
            config->dpi_index = *record.dpi;
            config->report_rate = *record.reportRate;
            self->setMouseConfigInfo(config);
            self->m_profile->updateMouseConfig(self->profileIndex(), *config);
        }
        if (dpiChanged || rateChanged)
            emit self->mouseChangedItsStatus(dpiChanged, rateChanged);
    });
    // A lambda inside a coroutine, which the check takes for the coroutine.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
    mouse->addListener(QStringLiteral("battery"), [self](const DispatchRecord &record) {
        if (!self)
            return;
        // A report without a level counts as 0 and still makes the battery known, unlike the first
        // answer in initAllMouseData, where 0 is ignored.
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

    // Profiles and macros are loaded for this device id before the buttons are read, since the
    // reads below are stored in the active profile and bound buttons take their names from the
    // macro list.
    m_profile->initProfiles(deviceId);
    followActiveProfile();

    m_macro->initMacro(deviceId);
    nameFireKeyMacros();

    setDeviceName(productName);
    // A changed mode restarts the online watch through the constructor's connection.
    setConnectMode(mouse->getConnectMode());

    co_await mouse->getVersionInfo(); // the lasting "version" listener takes the answer
    if (!self)
        co_return;

    const std::optional<BatteryInfo> battery = co_await mouse->getBatteryInfo();
    if (!self)
        co_return;
    // A level of 0 is not taken as an answer, so batteryKnown stays as it was.
    if (battery && battery->battery_value > 0) {
        setBattery(battery->battery_value);
        setChargeFlag(battery->charge_flag);
    }

    const std::optional<DefaultsRecord> defaults = loadDefaultConfig(deviceId);
    if (!defaults)
        throw std::runtime_error("no built-in layout for device id \"" + deviceId.toStdString() +
                                 "\"");
    // The layout decides how many buttons are asked for.
    const std::optional<MouseKeyList> read =
        co_await mouse->getMouseKeys(int(defaults->keys.size()));
    if (!self)
        co_return;
    if (read) {
        const MacroList current = m_macro->macroList();
        MouseKeyList keys;
        // The result has as many buttons as the layout. With 8 in the layout and 6 answered,
        // indexes 6 and 7 keep their defaults, as does an answered button whose type is not an
        // assigned one.
        for (qsizetype i = 0; i < defaults->keys.size(); ++i) {
            MouseKey key = defaults->keys[i];
            if (i < read->size() && isAssignedType((*read)[i].type)) {
                const MouseKey &fromMouse = (*read)[i];
                key.type = fromMouse.type;
                key.code1 = fromMouse.code1;
                key.code2 = fromMouse.code2;
                key.code3 = fromMouse.code3;
                // Needs the type and codes copied above. A bound macro lends the button its name;
                // otherwise the label is built in the current language.
                const Macro *macro = boundMacro(key, current);
                key.keyName = macro ? macro->name
                                    : keys::assignmentLabel(key.type, key.code1, key.code2,
                                                            key.code3, m_translator);
            }
            keys.append(key);
        }
        setMouseKeys(keys);
        // Stored under the store's active profile, with the context's index used only when no
        // profile is active.
        m_profile->updateMouseKeys(activeProfileOr(m_profileIndex), keys);
        followActiveProfile();
    }

    const std::optional<MouseConfig> config = co_await mouse->getMouseConfigInfo();
    if (!self)
        co_return;
    // The first DPI value vouches for the whole record: 800 passes, while 0 or 65000 drops
    // everything, level and rate included, and the earlier values stay.
    if (config && config->dpi1_value > 0 && config->dpi1_value < 65000) {
        setMouseDpi(config->dpi_index);
        setMouseReportRate(config->report_rate);
        // The record keeps the level and rate as read; only the separate fields set above are
        // clamped.
        replaceMouseConfigInfo(*config);
        m_profile->updateMouseConfig(activeProfileOr(m_profileIndex), *config);
        followActiveProfile();
    }
}

int DeviceContext::activeProfileOr(int fallback) const {
    return activeProfileIndex(m_profile->profiles()).value_or(fallback);
}

// Does nothing when no profile is active, because the fallback is the current index itself.
void DeviceContext::followActiveProfile() {
    const int active = activeProfileOr(m_profileIndex);
    if (active != m_profileIndex)
        setProfileIndex(active);
}

// Writes under the context's index, which followActiveProfile keeps equal to the active profile.
void DeviceContext::storeKeysInProfile(const MouseKeyList &keys) {
    setMouseKeys(keys);
    m_profile->updateMouseKeys(m_profileIndex, keys);
}

void DeviceContext::storeConfigInProfile(const MouseConfig &config) {
    setMouseConfigInfo(config);
    m_profile->updateMouseConfig(m_profileIndex, config);
}

} // namespace t3orb
