/*
 * Plays a HID device in software: an output report is counted, logged and passed to the responder,
 * and the answers go out later through the event loop or the clock. The configured faults step in
 * along that path. Opening needs a backend, which plugging supplies, and replies that fall due
 * while the device is closed are dropped. Feature reports bypass the responder and are simply
 * stored.
 */
#include "SimDevice.h"

#include "SimBackend.h"

namespace t3orb::sim {

SimDevice::SimDevice(Identity identity, Responder responder)
    : HidDevice(identity.vendorId, identity.productId, identity.productName, identity.collections),
      m_responder(std::move(responder)) {}

void SimDevice::addInterface(std::shared_ptr<SimDevice> other) {
    // This link lets unplug() climb from a further interface to the main device.
    other->m_owner = this;
    m_interfaces.append(std::move(other));
}

QList<QByteArray> SimDevice::receivedReports() const {
    QList<QByteArray> reports;
    for (const Frame &frame : m_frames) {
        if (frame.direction == Frame::Received)
            reports.append(frame.data);
    }
    return reports;
}

void SimDevice::open() {
    if (!m_faults.failOpen.isEmpty())
        throw HidError(m_faults.failOpen);
    if (!m_backend)
        throw HidError(QStringLiteral("the device is not attached"));
    m_opened = true;
}

void SimDevice::close() {
    m_opened = false;
    clearInputReportHandler();
}

void SimDevice::logFrame(Frame::Direction direction, quint8 reportId, const QByteArray &data) {
    m_frames.append({m_clock->now(), direction, reportId, data});
}

void SimDevice::sendReport(quint8 reportId, const QByteArray &sent) {
    if (!m_opened)
        throw HidError(QStringLiteral("the device is not open"));
    // Counting starts at 1, so a fault number left at 0 matches no request.
    const int request = ++m_requestCount;
    if (request == m_faults.unplugBeforeRequest) {
        if (m_backend)
            m_backend->unplug(this);
        throw HidError(QStringLiteral("the device was disconnected"));
    }
    QByteArray data = sent;
    // Flips the lowest bit, so a last byte of 0x40 arrives as 0x41; the log and the responder both
    // see the altered data.
    if (request == m_faults.corruptRequest && !data.isEmpty())
        data.back() = char(data.back() ^ 0x01);
    logFrame(Frame::Received, reportId, data);
    // The request stays in the log even when no answer follows. With silentFrom at 3, requests 1
    // and 2 are answered and 3 onwards are not.
    if (m_faults.silent || request == m_faults.dropReplyTo || !m_responder ||
        (m_faults.silentFrom > 0 && request >= m_faults.silentFrom))
        return;
    QList<Report> replies = m_responder(reportId, data);
    for (Report &reply : replies) {
        // Garbage keeps each reply's length and takes precedence over the wrong echo.
        if (m_faults.garbage) {
            for (char &byte : reply)
                byte = static_cast<char>(m_random.bounded(256));
        } else if ((m_faults.wrongEcho || request == m_faults.wrongEchoAt) &&
                   reply.size() > m_echoOffset) {
            reply[m_echoOffset] = static_cast<char>(reply[m_echoOffset] + 1);
        }
    }
    deliverLater(std::move(replies));
}

void SimDevice::pushReport(const Report &report) {
    deliverLater({report});
}

void SimDevice::deliverLater(QList<Report> reports) {
    if (reports.isEmpty())
        return;
    auto deliver = [this, reports] {
        for (const Report &report : reports) {
            if (!m_opened)
                return; // a closed or unplugged device sends nothing
            logFrame(Frame::Sent, 0, report);
            deliverInputReport(report);
        }
    };
    if (m_latencyMs <= 0) {
        // Even without latency the reply waits for the event loop, so it never arrives inside
        // sendReport().
        QMetaObject::invokeMethod(this, deliver, Qt::QueuedConnection);
        return;
    }
    // Delivered replies leave the list when the next one is on its way.
    m_deliveries.remove_if([](const Delivery &d) { return d.done; });
    // A std::list keeps its elements in place, so the reference captured below stays valid while
    // other deliveries come and go.
    Delivery &delivery = m_deliveries.emplace_back();
    delivery.timer = m_clock->start(m_latencyMs, [&delivery, deliver] {
        delivery.done = true;
        deliver();
    });
}

void SimDevice::sendFeatureReport(quint8 reportId, const QByteArray &data) {
    if (!m_opened)
        throw HidError(QStringLiteral("the device is not open"));
    logFrame(Frame::Received, reportId, data);
    m_featureReports.insert(reportId, data);
}

QByteArray SimDevice::receiveFeatureReport(quint8 reportId) {
    if (!m_opened)
        throw HidError(QStringLiteral("the device is not open"));
    // Empty for an id that was never sent.
    return m_featureReports.value(reportId);
}

} // namespace t3orb::sim
