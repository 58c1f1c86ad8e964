/*
 * Lists the granted mice as cards and keeps track of which are online. Construction ties device
 * arrivals and removals to a session restart and starts refresh(), which runs one readCard() per
 * granted device and then swaps in the finished list. With the online checks enabled, readCard()
 * registers a listener through watch(), and restartPoll() starts the rounds of poll(); both report
 * to the device context, whose online map visibleCards() consults. The member coroutines can
 * outlive the model, so after a suspension they test a QPointer before touching members again.
 */
#include "HomeScreenModel.h"

#include "backgrounds/HomeBackgrounds.h"
#include "home/HomeLogging.h"

#include "base/OneShot.h"
#include "context/AppSession.h"
#include "context/ConnectionLifecycle.h"
#include "context/DeviceContext.h"
#include "context/DeviceMonitor.h"
#include "context/actions/RootScreenModel.h"
#include "hid/CommandTransport.h"
#include "hid/HidSession.h"
#include "hid/HidTypes.h"
#include "i18n/Translator.h"
#include "protocol/MouseProtocol.h"
#include "store/LocalStore.h"

#include <QPointer>

#include <algorithm>

namespace t3orb {

namespace {

const QString KnownDeviceId = QStringLiteral("20251124094022");

// The mouse's vendor collection, over its cable or behind its receiver.
QList<HidFilter> mouseFilter() {
    HidFilter filter;
    filter.usagePage = VENDOR_USAGE_PAGE;
    filter.usage = VENDOR_USAGE;
    return {filter};
}

// Runs a task to its end without anyone awaiting it, handing its value to `slot`.
template <typename T> QCoro::Task<void> deliverTo(QCoro::Task<T> task, OneShot<T> slot) {
    // The task must handle its own errors: if it threw, the slot would stay unset and whoever
    // awaits it would never resume.
    slot.set(co_await std::move(task));
}

} // namespace

// Timer and question share one OneShot, and whichever sets it first decides the result. Everything
// is passed by value, so the race does not depend on the model that started it.
QCoro::Task<std::optional<int>> onlineRace(std::shared_ptr<MouseProtocol> mouse,
                                           std::shared_ptr<Clock> clock, int milliseconds,
                                           WorkTracker work) {
    OneShot<std::optional<int>> first;
    const ClockTimerPtr timer = clock->start(milliseconds, [first] { first.set(std::nullopt); });
    // The question runs on when the time is up first; its late answer goes nowhere.
    work.start(
        [](std::shared_ptr<MouseProtocol> mouse,
           OneShot<std::optional<int>> first) -> QCoro::Task<void> {
            // The mouse and the slot are parameters, not captures: parameters live in the
            // coroutine's frame, while captures would die with the temporary lambda at the first
            // suspension.
            try {
                first.set(co_await mouse->getDeviceOnline());
            } catch (const std::exception &) {
                // An error ends the race at once with the same empty result as a time-out, so
                // callers need not tell them apart.
                first.set(std::nullopt);
            }
        }(std::move(mouse), first),
        lcHome(), "asking whether a mouse is online");
    co_return co_await first;
}

QString HomeScreenModel::devicePicture(const QString &deviceId, const QString &colour) {
    Q_UNUSED(colour);
    return deviceId == KnownDeviceId ? QStringLiteral("/products/mouse.png") : QString();
}

HomeScreenModel::HomeScreenModel(AppSession &session, RootScreenModel &root, Features features,
                                 QObject *parent)
    : QObject(parent), m_session(session), m_root(root), m_features(std::move(features)),
      m_clock(session.hid().clock()) {
    const std::optional<QString> stored =
        session.context().localStore().value(home::StoredBackgroundKey);
    // A stored name that is not a known background falls back to the default.
    m_background = stored && home::isBackgroundName(*stored) ? *stored : home::DefaultBackground;

    // Any mouse coming or going lists everything afresh, in a new session: at once for an
    // arrival, a moment later for a removal.
    DeviceMonitor &monitor = session.monitor();
    m_connectTicket =
        monitor.on(DeviceMonitor::Kind::Connect, [this](const HidDevicePtr &) { reloadSoon(0); });
    m_removeTicket = monitor.on(DeviceMonitor::Kind::Remove,
                                [this](const HidDevicePtr &) { reloadSoon(RemovalReloadMs); });
    HidBackend &backend = session.hid().backend();
    m_backendConnections << connect(&backend, &HidBackend::deviceConnected, this,
                                    [this] { reloadSoon(0); })
                         << connect(&backend, &HidBackend::deviceDisconnected, this,
                                    [this] { reloadSoon(RemovalReloadMs); });
    monitor.startMonitoring();

    session.work().start(refresh(), lcHome(), "listing the mice");
}

HomeScreenModel::~HomeScreenModel() {
    DeviceMonitor &monitor = m_session.monitor();
    // The handlers capture this, so they are removed before the members they use go away.
    monitor.off(DeviceMonitor::Kind::Connect, m_connectTicket);
    monitor.off(DeviceMonitor::Kind::Remove, m_removeTicket);
    monitor.stopMonitoring();
    for (const QMetaObject::Connection &connection : std::as_const(m_backendConnections))
        disconnect(connection);
    m_pollTimer.reset();
    m_reloadTimer.reset();
    const QStringList watched = m_watched.keys();
    for (const QString &address : watched)
        dropWatched(address);
}

QList<HomeScreenModel::Card> HomeScreenModel::visibleCards() const {
    QList<Card> shown;
    const DeviceOnlineMap &online = m_session.context().deviceOnlineMap();
    for (const Card &card : m_devices) {
        if (card.productImg.isEmpty())
            continue;
        // The context's map holds the latest known state; the value read while listing counts only
        // for an address the map does not have yet.
        if (m_features.onlineStatus2_4G && !online.value(card.address, card.online))
            continue;
        shown.append(card);
    }
    return shown;
}

QString HomeScreenModel::countLine() const {
    DeviceContext &context = m_session.context();
    if (busy())
        return context.t(QStringLiteral("loading"));
    return context.translator().t(QStringLiteral("findDevice"),
                                  {{QStringLiteral("count"), visibleCards().size()}});
}

void HomeScreenModel::chooseBackground(const QString &name) {
    if (!home::isBackgroundName(name) || name == m_background)
        return;
    m_background = name;
    m_session.context().localStore().setValue(home::StoredBackgroundKey, name);
    emit changed();
}

void HomeScreenModel::openCard(const Card &card) {
    m_root.openMouse(card.productName);
}

// A counter, because busy periods nest: grantDevice() raises it to 1, the refresh() it awaits to
// 2, and busy() turns false only when both have finished. Each true needs exactly one matching
// false.
void HomeScreenModel::setBusy(bool busy) {
    m_busy += busy ? 1 : -1;
    emit changed();
}

void HomeScreenModel::reloadSoon(int milliseconds) {
    if (milliseconds <= 0) {
        m_session.requestRestart();
        return;
    }
    // A pending timer is kept, not restarted: removals at 0 ms and 200 ms lead to one restart, at
    // 300 ms.
    if (!m_reloadTimer)
        m_reloadTimer = m_clock->start(milliseconds, [this] { m_session.requestRestart(); });
}

QCoro::Task<void> HomeScreenModel::refresh() {
    QPointer<HomeScreenModel> self(this);
    setBusy(true);
    // Listing never opens the chooser: only "Add New Device", a user action, may.
    const QList<HidCacheEntry> entries = m_session.hid().discovery().grantedDevices();
    // All reads are started before the first is awaited, so they overlap. Each slot keeps its
    // result until the loop below reaches it, and the cards keep the order of the entries.
    QList<OneShot<std::optional<Card>>> reads;
    for (const HidCacheEntry &entry : entries) {
        OneShot<std::optional<Card>> read;
        m_session.work().start(deliverTo(readCard(entry.address, entry.productName), read),
                               lcHome(), "listing a mouse");
        reads.append(read);
    }
    QList<Card> cards;
    bool failed = false;
    for (const auto &read : std::as_const(reads)) {
        const std::optional<Card> card = co_await read;
        if (!card)
            failed = true;
        else
            cards.append(*card);
    }
    // No member is used between the first co_await above and this test, since the model may be
    // destroyed while the reads run.
    if (!self)
        co_return;
    // One failed read empties the whole list: with three mice and one failure, no card is shown,
    // and the loop below drops the watchers of the other two as well.
    if (failed)
        cards.clear();
    const QStringList watched = m_watched.keys();
    for (const QString &address : watched) {
        if (std::none_of(cards.cbegin(), cards.cend(),
                         // A lambda inside a coroutine, which the check takes for the coroutine.
                         // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
                         [&](const Card &card) { return card.address == address; }))
            dropWatched(address);
    }
    // The order matters: restartPoll() looks at the size of the new list, and setBusy(false) emits
    // changed(), by which time the cards must be in place.
    m_devices = cards;
    restartPoll();
    setBusy(false);
}

QCoro::Task<std::optional<HomeScreenModel::Card>> HomeScreenModel::readCard(QString address,
                                                                            QString productName) {
    QPointer<HomeScreenModel> self(this);
    // Copied before the first co_await, so that the online question can still be asked if the
    // model is gone by then.
    const std::shared_ptr<Clock> clock = m_clock;
    const WorkTracker work = m_session.work();
    try {
        auto mouse = std::make_shared<MouseProtocol>(CommandTransport(m_session.hid(), address));
        mouse->fixedDeviceId = m_features.fixedDeviceId;
        const QString deviceId = co_await mouse->getDeviceId();
        const QString mode = mouse->getConnectMode();
        bool online = mode == WiredMode;
        // A wired mouse counts as online without being asked. Otherwise only the answer 2 does;
        // another number or an empty result compares unequal and means offline.
        if (!online)
            online = (co_await onlineRace(mouse, clock, OnlineRaceMs, work)) == 2;
        if (!self)
            co_return std::nullopt;
        Card card{address,  deviceDisplayName(productName, deviceId),
                  deviceId, devicePicture(deviceId, m_session.context().mouseColor()),
                  mode,     online};
        if (m_features.onlineStatus2_4G)
            watch(address, mouse, online);
        co_return card;
    } catch (const std::exception &error) {
        qCWarning(lcHome) << "listing a mouse failed:" << error.what();
        co_return std::nullopt;
    }
}

void HomeScreenModel::watch(const QString &address, const std::shared_ptr<MouseProtocol> &mouse,
                            bool online) {
    DeviceContext &context = m_session.context();
    context.updateDeviceOnlineByAddress(address, online);
    // On a repeated listing the first mouse object and its listener stay, so an address never has
    // two listeners.
    if (m_watched.contains(address))
        return;
    // The listener belongs to the mouse object, which others may keep alive longer, so it holds a
    // guarded pointer to the context and nothing of the model.
    QPointer<DeviceContext> target(&context);
    const quint64 listener = mouse->addListener(
        QStringLiteral("device_online"), [target, address](const DispatchRecord &record) {
            if (target && record.online)
                target->updateDeviceOnlineByAddress(address, *record.online == 2);
        });
    m_watched.insert(address, Watched{mouse, listener});
}

void HomeScreenModel::dropWatched(const QString &address) {
    // For an unknown address take() returns a default Watched with a null mouse, and nothing
    // happens.
    const Watched watched = m_watched.take(address);
    if (watched.mouse)
        watched.mouse->removeListener(watched.listener);
}

void HomeScreenModel::restartPoll() {
    if (!m_features.onlineStatus2_4G)
        return;
    if (m_devices.isEmpty()) {
        m_pollTimer.reset();
        m_polledLength = 0;
        return;
    }
    // With an unchanged count the running timer goes on. If one mouse replaced another, the count
    // stays 1 and the next round finds the new one, because poll() reads m_watched afresh.
    if (m_pollTimer && m_polledLength == m_devices.size())
        return;
    m_polledLength = m_devices.size();
    startPoll();
}

void HomeScreenModel::startPoll() {
    m_session.work().start(poll(), lcHome(), "checking which mice are online");
}

QCoro::Task<void> HomeScreenModel::poll() {
    QPointer<HomeScreenModel> self(this);
    // Set before the questions, so rounds start 3000 ms apart however long the answers take. The
    // assignment also replaces an earlier timer, which keeps a single chain of rounds.
    m_pollTimer = m_clock->start(OnlinePollMs, [this] { startPoll(); });
    // Iterates over a copy, because a refresh can change m_watched while this coroutine is
    // suspended; the copy also keeps each mouse object alive.
    const auto watched = m_watched;
    const std::shared_ptr<Clock> clock = m_clock;
    const WorkTracker work = m_session.work();
    for (auto it = watched.cbegin(); it != watched.cend(); ++it) {
        const QString address = it.key();
        const std::shared_ptr<MouseProtocol> mouse = it.value().mouse;
        bool online = mouse->getConnectMode() == WiredMode;
        if (!online)
            online = (co_await onlineRace(mouse, clock, OnlineRaceMs, work)) == 2;
        if (!self)
            co_return;
        m_session.context().updateDeviceOnlineByAddress(address, online);
    }
}

QCoro::Task<void> HomeScreenModel::grantDevice() {
    QPointer<HomeScreenModel> self(this);
    setBusy(true);
    try {
        const HidDeviceList picked =
            co_await m_session.hid().backend().requestDevice(mouseFilter());
        if (!self)
            co_return;
        // An empty pick changes nothing, so the current list stays.
        if (!picked.isEmpty())
            co_await refresh();
    } catch (const std::exception &error) {
        qCWarning(lcHome).noquote() << "设备授权失败:" << error.what();
    }
    // Needed again after the try block: the model can disappear during the refresh, or before the
    // chooser reports an error.
    if (!self)
        co_return;
    setBusy(false);
}

} // namespace t3orb
