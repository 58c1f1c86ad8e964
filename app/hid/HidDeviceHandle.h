#pragma once

#include "DeviceDiscovery.h"
#include "InboundReports.h"
#include "base/Clock.h"

#include <QCoroTask>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>

namespace t3orb {

class HidSession;

// One opened vendor interface of the mouse, by address key. Writes output and feature reports
// and reads the next input report with a time limit. A handle made for an address that
// discovery never saw stays unbound: its writes do nothing and its reads fail. Once its session
// has ended, a bound handle sends and receives nothing: writes fail, time-limited reads end
// empty at once.
class HidDeviceHandle {
public:
    static constexpr int ReadTimeoutMs = 500;

    HidDeviceHandle(HidSession &session, const QString &address);

    int interface = -1;
    int vendorId = -1;
    int productId = -1;
    QString productName;
    QString address;

    bool isBound() const { return m_entry.has_value(); }
    HidDevicePtr device() const { return m_entry ? m_entry->_device : nullptr; }
    bool sessionEnded() const { return !m_session; }
    // The session's clock; it stays usable after the session has ended.
    const std::shared_ptr<Clock> &clock() const { return m_clock; }

    // Opens the device unless it is open already. A failure is logged, not thrown; every later
    // write on this handle fails with it.
    void open();
    // Puts the handler into the device's single handler slot, replacing the previous one; does
    // nothing once the session has ended (the slot may belong to a newer session by then).
    void addListeners(HidDevice::InputHandler handler);

    // Calls `reader` with the next reply (see InboundReports::read). Throws HidError when unbound
    // or when the session has ended.
    void read(InboundReports::Reader reader);
    // Whether an input report is the reply a request waits for.
    using ReplyFilter = std::function<bool(const Report &)>;
    // read() with the 500 ms limit: the reply, or an empty report when the time runs out first
    // or the session ends. With a filter, reports it refuses are passed over (a late reply to
    // an earlier request, a report the mouse sends on its own) and the wait goes on.
    QCoro::Task<Report> readP(ReplyFilter accepts = {});
    void fastForwardGlobalBuffer(qint64 time);

    // Output report: entry 0 is the report id, the rest the data; each entry by the byte rule.
    // Throws when the open failed, the session has ended or the platform refuses; does nothing
    // when unbound.
    void hid_write(const CommandList &bytes);
    // Sends the feature report (data = entries after the first), then reads it back.
    QByteArray hid_send_feature_report(quint8 reportId, const CommandList &bytes);
    QByteArray hid_get_feature_report(quint8 reportId, const CommandList &bytes = {});

private:
    void throwIfUnusable() const;

    QPointer<HidSession> m_session;
    std::shared_ptr<Clock> m_clock;
    std::optional<HidCacheEntry> m_entry;
    std::shared_ptr<InboundReports> m_inbound;
    std::exception_ptr m_openError;
};

} // namespace t3orb
