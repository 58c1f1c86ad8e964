/*
 * Sends requests to one device and waits for the replies that reach it through the session's
 * inbound reports. The constructor copies the cache entry and opens the device; a successful
 * open() has the session route input reports into the store that read() and readP() take from. A
 * failed open is kept and rethrown by the writes. The guarded session pointer turns null when the
 * session is destroyed, and the checks on it then keep the handle away from the device.
 */
#include "HidDeviceHandle.h"

#include "ByteRule.h"
#include "HidLogging.h"
#include "HidSession.h"
#include "base/OneShot.h"

namespace t3orb {

namespace {

HidError sessionEndedError(const QString &address) {
    return HidError(QStringLiteral("the HID session of device \"%1\" has ended").arg(address));
}

QByteArray toBytes(const CommandList &list, std::size_t from) {
    QByteArray bytes;
    // The sizes are unsigned: without this check an empty list with `from` = 1 would wrap round to
    // a huge reservation.
    if (list.size() > from)
        bytes.reserve(static_cast<qsizetype>(list.size() - from));
    for (std::size_t i = from; i < list.size(); ++i)
        bytes.append(static_cast<char>(toReportByte(list[i])));
    return bytes;
}

} // namespace

HidDeviceHandle::HidDeviceHandle(HidSession &session, const QString &address)
    : m_session(&session), m_clock(session.clock()),
      m_entry(session.discovery().cacheEntry(address)) {
    // The entry is looked up only here, so an unknown address leaves the handle unbound for good,
    // with its ids at -1 and `address` empty.
    if (!m_entry)
        return;
    vendorId = m_entry->vendorId;
    productId = m_entry->productId;
    this->address = m_entry->address;
    interface = m_entry->interface;
    productName = m_entry->productName;
    m_inbound = session.inboundReports(address);
    if (!m_entry->_device->opened())
        open();
}

void HidDeviceHandle::open() {
    if (!m_entry || m_entry->_device->opened() || !m_session)
        return;
    // A retry starts clean: once it succeeds, writes no longer fail with the earlier error.
    m_openError = nullptr;
    try {
        m_entry->_device->open();
    } catch (const std::exception &e) {
        qCWarning(lcHid) << "opening HID device" << address << "failed:" << e.what();
        m_openError = std::current_exception();
        return;
    }
    // Reached only after a successful open, because the session also closes at its end each device
    // it routes.
    m_session->routeInputReports(m_entry->_device, address);
}

void HidDeviceHandle::addListeners(HidDevice::InputHandler handler) {
    if (m_entry && m_session)
        m_entry->_device->setInputReportHandler(std::move(handler));
}

void HidDeviceHandle::read(InboundReports::Reader reader) {
    if (!m_inbound)
        throw HidError(QStringLiteral("no HID device is known under address \"%1\"").arg(address));
    if (!m_session)
        throw sessionEndedError(address);
    m_inbound->read(std::move(reader));
}

QCoro::Task<Report> HidDeviceHandle::readP(ReplyFilter accepts) {
    // A bound handle whose session has ended gives an empty report, while an unbound one goes on
    // to read(), which throws.
    if (m_entry && !m_session)
        co_return Report{};
    // The timer lives as long as the read: in the coroutine and in a reader left waiting.
    // A struct inside a coroutine: the check takes its copy constructor for the coroutine.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
    struct PendingRead {
        OneShot<Report> reply;
        ClockTimerPtr limit;
        ReplyFilter accepts;
        std::weak_ptr<InboundReports> inbound;
        InboundReports::Reader take;
    };
    auto pending = std::make_shared<PendingRead>();
    pending->accepts = std::move(accepts);
    pending->inbound = m_inbound;
    // The reader holds the read weakly: a reader left behind by a finished read keeps nothing.
    // A lambda inside a coroutine, which the check takes for the coroutine.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
    pending->take = [weak = std::weak_ptr<PendingRead>(pending)](const Report &report) {
        const std::shared_ptr<PendingRead> read = weak.lock();
        if (!read || read->reply.isSet())
            return;
        // An empty report is the end of the session's reads: it ends this one too.
        if (report.isEmpty() || !read->accepts || read->accepts(report)) {
            read->reply.set(report);
            return;
        }
        qCDebug(lcHid) << "passed over a report that does not answer the request";
        // The same reader waits for the next report, but the limit is not restarted: reports
        // refused after 100 and 300 ms leave 200 of the 500 ms.
        if (const std::shared_ptr<InboundReports> inbound = read->inbound.lock())
            inbound->read(read->take);
    };
    read(pending->take);
    // No timer is needed when read() has already answered. The timer captures just the reply,
    // because capturing `pending` would make a cycle through `limit`.
    if (!pending->reply.isSet()) {
        pending->limit =
            m_clock->start(ReadTimeoutMs, [reply = pending->reply] { reply.set(Report{}); });
    }
    Report report = co_await pending->reply;
    pending->limit.reset();
    pending->take = nullptr; // it refers to the read it belongs to
    co_return report;
}

void HidDeviceHandle::fastForwardGlobalBuffer(qint64 time) {
    if (m_inbound)
        m_inbound->fastForward(time);
}

// For bound handles; the callers check m_entry first. An ended session is reported ahead of a
// failed open.
void HidDeviceHandle::throwIfUnusable() const {
    if (!m_session)
        throw sessionEndedError(address);
    if (m_openError)
        std::rethrow_exception(m_openError);
}

void HidDeviceHandle::hid_write(const CommandList &bytes) {
    if (!m_entry)
        return;
    throwIfUnusable();
    // An empty command goes out as report id 0 without data.
    const quint8 reportId = bytes.empty() ? 0 : toReportByte(bytes.front());
    m_entry->_device->sendReport(reportId, toBytes(bytes, 1));
}

QByteArray HidDeviceHandle::hid_send_feature_report(quint8 reportId, const CommandList &bytes) {
    if (!m_entry)
        throw HidError(QStringLiteral("no HID device is known under address \"%1\"").arg(address));
    throwIfUnusable();
    // The id comes from the argument, so entry 0 of `bytes` is dropped unread: three entries send
    // two data bytes.
    m_entry->_device->sendFeatureReport(reportId, toBytes(bytes, 1));
    return m_entry->_device->receiveFeatureReport(reportId);
}

QByteArray HidDeviceHandle::hid_get_feature_report(quint8 reportId, const CommandList &) {
    if (!m_entry)
        throw HidError(QStringLiteral("no HID device is known under address \"%1\"").arg(address));
    throwIfUnusable();
    return m_entry->_device->receiveFeatureReport(reportId);
}

} // namespace t3orb
