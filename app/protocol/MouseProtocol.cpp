/*
 * Talks to one mouse along two paths: coroutines that send a request and await its exchange, and a
 * dispatcher that decodes incoming reports and calls listeners by name. oneShot joins the two: it
 * registers a temporary listener, sends a request and ends with the record the dispatcher hands
 * over. The listener list is held by shared pointer, and coroutines copy the transport and
 * whatever else they need before their first await, so a running query or write does not depend on
 * the protocol object staying alive.
 */
#include "MouseProtocol.h"

#include "ProtocolLogging.h"

#include "BuildSettings.h"
#include "hid/HidDeviceHandle.h"

namespace t3orb {

namespace {

// How long oneShot goes on waiting for its own report after a different one was taken as the
// reply: one read timeout.
constexpr int LateReportGraceMs = HidDeviceHandle::ReadTimeoutMs;

QString hex(int value) {
    return QStringLiteral("0x") + QString::number(value, 16).toUpper();
}

} // namespace

// Shared with the dispatcher in the device's handler slot and with running queries, so neither
// touches a protocol object that is gone.
struct MouseProtocol::Listeners {
    QList<ListenerRecord> records;
    // Starts at 1 so that 0, the default id of a record appended directly through onListeners(),
    // never equals an id given out here.
    quint64 nextId = 1;

    quint64 add(const QString &name, std::function<void(const DispatchRecord &)> fb) {
        const quint64 id = nextId++;
        records.append({name, std::move(fb), id});
        return id;
    }
    void removeByName(const QString &name) {
        records.removeIf([&](const ListenerRecord &r) { return r.name == name; });
    }
    void removeById(quint64 id) {
        records.removeIf([&](const ListenerRecord &r) { return r.id == id; });
    }
    void callFirst(const QString &name, const DispatchRecord &record) const {
        for (const ListenerRecord &r : records) {
            if (r.name == name) {
                auto fb = r.fb; // the listener may remove itself
                if (fb)
                    fb(record);
                // The callback may have changed the records, which would invalidate the loop's
                // iterators, so the search must end here.
                return;
            }
        }
    }
    void callEvery(std::initializer_list<QString> names, const DispatchRecord &record) const {
        // The round runs over a snapshot, so callbacks may add or remove records. One removed
        // during the round is still called; one added has to wait for the next report.
        const QList<ListenerRecord> snapshot = records;
        for (const ListenerRecord &r : snapshot) {
            if (std::find(names.begin(), names.end(), r.name) != names.end() && r.fb)
                r.fb(record);
        }
    }
};

QString connectModeOf(int vendorId, int) {
    // Only vendor ids are in the table, so the vendor-product key never matches first.
    switch (vendorId) {
    case 0xA8A5:
    case 0xA8A9:
        return ReceiverMode;
    default:
        return WiredMode;
    }
}

// Members are initialised in declaration order, so the ids and the product name are read from the
// transport before api takes it over by move. The listener list must exist before addListeners()
// hands out a pointer to it.
MouseProtocol::MouseProtocol(CommandTransport transport)
    : vendorId(transport.getVendorIdId()), productId(transport.getProductId()),
      productName(transport.getHID()->productName), api(std::move(transport)),
      m_listeners(std::make_shared<Listeners>()) {
    api.replyRule = frames::answersRequest;
    addListeners();
}

MouseProtocol::~MouseProtocol() = default;

QList<ListenerRecord> &MouseProtocol::onListeners() {
    return m_listeners->records;
}

quint64 MouseProtocol::addListener(const QString &name,
                                   std::function<void(const DispatchRecord &)> fb) {
    return m_listeners->add(name, std::move(fb));
}

void MouseProtocol::removeListeners(const QString &name) {
    m_listeners->removeByName(name);
}

void MouseProtocol::removeListener(quint64 id) {
    m_listeners->removeById(id);
}

void MouseProtocol::addListeners() {
    // The handler slot gets only a weak pointer: it does not keep the list alive, and a report
    // that arrives after the protocol object and its running queries are gone is dropped.
    api.getHID()->addListeners([weak = std::weak_ptr<Listeners>(m_listeners)](const Report &r) {
        if (auto listeners = weak.lock()) {
            MouseProtocol::dispatchTo(*listeners, r);
        }
    });
}

void MouseProtocol::dispatch(const Report &report) {
    dispatchTo(*m_listeners, report);
}

void MouseProtocol::dispatchTo(const Listeners &listeners, const Report &b) {
    const quint8 marker = reportByte(b, 0);
    const quint8 command = reportByte(b, 1);
    DispatchRecord record;
    if (marker == frames::ReplyMarker && command == frames::command::Status) {
        if (reportByte(b, 8) == 0xD0)
            return;
        // The mouse counts from 1 and the record from 0: bytes 3 and 4 give level 2 and rate code
        // 3, which is 1000 Hz. Nothing is clamped here, so a byte of 0 gives -1.
        record.dpi = reportByte(b, 9) - 1;
        record.reportRate = reportByte(b, 10) - 1;
        listeners.callFirst(QStringLiteral("statu"), record);
    } else if (marker == frames::ReplyMarker && command == frames::command::Battery) {
        record.battery = reportByte(b, 8);
        record.charge_flag = reportByte(b, 9);
        // Only the first record named "battery" is called, and getBatteryInfo() registers under
        // that name too, so the order of addition decides who hears the report.
        listeners.callFirst(QStringLiteral("battery"), record);
    } else if (marker == frames::ReplyMarker && command == frames::command::Version) {
        record.version = frames::versionText(b);
        // The "_temp" name belongs to a running query and the plain one to other listeners;
        // calling both lets one report serve them together.
        listeners.callEvery({QStringLiteral("version"), QStringLiteral("version_temp")}, record);
    } else if (marker == frames::ReplyMarker && command == frames::command::DongleVersion) {
        record.dongleVersion = frames::dongleVersionText(b);
        listeners.callEvery(
            {QStringLiteral("dongle_version"), QStringLiteral("dongle_version_temp")}, record);
    } else if (marker == frames::ReplyMarker && command == frames::command::Online) {
        // One report makes two calls: first "mouse_status" with the status alone, then
        // "device_online" with both values.
        DispatchRecord status;
        status.mouse_status = reportByte(b, 9);
        listeners.callFirst(QStringLiteral("mouse_status"), status);
        record.online = reportByte(b, 8);
        record.mouse_status = reportByte(b, 9);
        listeners.callFirst(QStringLiteral("device_online"), record);
    } else if (marker == frames::PairingMarker && command == frames::command::Pairing) {
        listeners.callFirst(QStringLiteral("match"), record);
    }
}

// The listener is added before the request goes out, so a report dispatched during the exchange is
// caught. After the exchange there are three cases: the answer is already set, another report was
// taken as the reply and a short wait follows, or the reply is empty and the query ends with
// nothing at once.
QCoro::Task<std::optional<DispatchRecord>> MouseProtocol::oneShot(QString name,
                                                                  CommandList request) {
    auto listeners = m_listeners;
    CommandTransport transport = api;
    OneShot<std::optional<DispatchRecord>> answer;
    const quint64 id = listeners->add(
        // A lambda inside a coroutine, which the check takes for the coroutine.
        // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
        name, [weak = std::weak_ptr(listeners), name, answer](const DispatchRecord &record) {
            // This destroys the stored function while it runs. The dispatcher calls a copy, so the
            // captured answer is still valid below.
            if (auto l = weak.lock())
                l->removeByName(name);
            answer.set(record);
        });
    Report reply;
    try {
        reply = co_await transport.sendDeviceData(std::move(request));
    } catch (...) {
        listeners->removeByName(name);
        throw;
    }
    if (!answer.isSet() && !reply.isEmpty()) {
        // Something else was taken as the reply; the answer may still be on its way.
        const ClockTimerPtr grace = transport.getHID()->clock()->start(
            LateReportGraceMs, [answer] { answer.set(std::nullopt); });
        co_await answer;
    }
    // Without a value the co_await at the end would have nothing to resume it, so an unanswered
    // query is closed with nullopt here.
    if (!answer.isSet())
        answer.set(std::nullopt);
    listeners->removeById(id); // still there only when no report came
    co_return co_await answer;
}

QString MouseProtocol::getConnectMode() const {
    const QString mode = connectModeOf(vendorId, productId);
    qCInfo(lcProtocol).noquote() << "getConnectMode" << hex(vendorId) << hex(productId) << mode;
    return mode;
}

QCoro::Task<std::optional<QString>> MouseProtocol::getVersionInfo() {
    const auto record = co_await oneShot(QStringLiteral("version_temp"),
                                         frames::request(frames::command::Version, 0x00));
    co_return record ? std::optional(record->version) : std::nullopt;
}

QCoro::Task<std::optional<QString>> MouseProtocol::getDongleVersion() {
    const auto record = co_await oneShot(QStringLiteral("dongle_version_temp"),
                                         frames::request(frames::command::DongleVersion, 0x00));
    co_return record ? std::optional(record->dongleVersion) : std::nullopt;
}

QCoro::Task<std::optional<BatteryInfo>> MouseProtocol::getBatteryInfo() {
    const auto record = co_await oneShot(QStringLiteral("battery"),
                                         frames::request(frames::command::Battery, 0x2E));
    if (!record)
        co_return std::nullopt;
    BatteryInfo info{record->battery.value_or(0), record->charge_flag.value_or(0)};
    qCInfo(lcProtocol).noquote() << "[getBatteryInfo] 收到目标数据:" << info.battery_value
                                 << info.charge_flag;
    co_return info;
}

// The reply of the exchange is decoded directly here, without a listener; getMouseConfigInfo()
// works the same way.
QCoro::Task<std::optional<MouseKeyList>> MouseProtocol::getMouseKeys(int count) {
    CommandTransport transport = api;
    const Report reply =
        co_await transport.sendDeviceData(frames::request(frames::command::GetKeys, 0x2C));
    co_return frames::decodeKeys(reply, count);
}

QCoro::Task<std::optional<MouseConfig>> MouseProtocol::getMouseConfigInfo() {
    CommandTransport transport = api;
    const Report reply =
        co_await transport.sendDeviceData(frames::request(frames::command::GetConfig, 0x2E));
    co_return frames::decodeConfig(reply);
}

QCoro::Task<QString> MouseProtocol::getDeviceId() {
    CommandTransport transport = api;
    const QString fixedId = fixedDeviceId;
    // The mouse is asked even when a fixed id is set, so the log shows the id it really gave. The
    // first readable reply ends the loop; after three unreadable ones the result is the fixed id,
    // or an empty string if there is none.
    for (int attempt = 0; attempt < MaxDeviceIdAttempts; ++attempt) {
        const Report reply =
            co_await transport.sendDeviceData(frames::request(frames::command::DeviceId, 0x00));
        const std::optional<QString> id = frames::deviceIdText(reply);
        if (!id)
            continue;
        qCInfo(lcProtocol).noquote() << "Device ID:" << frames::deviceIdLogText(reply);
        if (!fixedId.isEmpty()) {
            qCInfo(lcProtocol).noquote() << "[FIXED_DEVICE_ID] using fixed ID:" << fixedId;
            co_return fixedId;
        }
        co_return *id;
    }
    if (!fixedId.isEmpty()) {
        qCInfo(lcProtocol).noquote() << "[FIXED_DEVICE_ID] read failed, using fixed ID:" << fixedId;
        co_return fixedId;
    }
    co_return QString();
}

QCoro::Task<std::optional<int>> MouseProtocol::getDeviceOnline() {
    CommandTransport transport = api;
    std::optional<int> online;
    // All three requests are sent even after a good reply, and the last good one wins: 2, then an
    // unrelated reply, then 0 gives 0. The result is nullopt only when none of them matched.
    for (int attempt = 0; attempt < OnlineAttempts; ++attempt) {
        const Report reply =
            co_await transport.sendDeviceData(frames::request(frames::command::Online, 0x00));
        if (frames::isReplyTo(reply, frames::command::Online))
            online = reportByte(reply, 8);
    }
    co_return online;
}

QCoro::Task<void> MouseProtocol::setMouseConfigData(MouseConfig config) {
    CommandTransport transport = api;
    co_await transport.sendDeviceData(frames::configWrite(config));
}

QCoro::Task<void> MouseProtocol::setLightMode(int effect) {
    CommandTransport transport = api;
    co_await transport.sendDeviceData(frames::lightWrite(effect));
}

QCoro::Task<void> MouseProtocol::setMouseKeys(MouseKeyList keys) {
    CommandTransport transport = api;
    const CommandList frame = frames::keysWrite(keys);
    QStringList bytes;
    // The clamp and the two-digit form affect only the log text: 5 is shown as "05" and 300 as
    // "ff", while the frame is sent as built.
    for (int value : frame)
        bytes.append(QStringLiteral("%1").arg(std::clamp(value, 0, 255), 2, 16, QLatin1Char('0')));
    qCInfo(lcProtocol).noquote() << "setMouseKeys" << bytes.join(u',');
    co_await transport.sendDeviceData(frame);
}

// Sends the same frame as setMouseKeys(), without logging it.
QCoro::Task<void> MouseProtocol::resetAllMouseKeys(MouseKeyList keys) {
    CommandTransport transport = api;
    co_await transport.sendDeviceData(frames::keysWrite(keys));
}

QCoro::Task<void> MouseProtocol::setMacro(MacroList macros, macroimage::UsageLookup usageOfCode,
                                          int bank) {
    CommandTransport transport = api;
    // Built whole before the first frame: a list that does not fit is refused untouched.
    const QByteArray image = macroimage::buildImage(macros, usageOfCode);
    // Each block is awaited before the next is sent. A 200-byte image in bank 0 goes out as 56,
    // 56, 56 and 32 bytes at addresses 0, 56, 112 and 168; in bank 1 each address is 2048 higher.
    const QList<QByteArray> blocks = macroimage::blocks(image);
    for (qsizetype k = 0; k < blocks.size(); ++k) {
        co_await transport.sendDeviceData(
            frames::macroDataWrite(blocks[k], macroimage::blockAddress(bank, int(k))));
    }
    // The commit goes last, after every block's exchange. If one of them throws, the coroutine
    // ends there and no commit is sent.
    co_await transport.sendDeviceData(frames::macroCommit());
}

} // namespace t3orb
