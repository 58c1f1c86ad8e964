#pragma once

#include "base/Clock.h"
#include "hid/HidDevice.h"

#include <QHash>
#include <QPointer>
#include <QRandomGenerator>

#include <functional>
#include <list>

namespace t3orb::sim {

class SimBackend;

// A software HID device: answers each output report with the reports its responder returns,
// after a reply latency, and can be told to misbehave the way real devices and cables do. It
// keeps time on the clock of the backend it is plugged into (the system clock before that).
class SimDevice : public HidDevice {
    Q_OBJECT
public:
    struct Identity {
        int vendorId = 0;
        int productId = 0;
        QString productName;
        std::optional<QList<HidCollection>> collections;
    };

    // From one output report (report id, data bytes) to the input reports it causes.
    using Responder = std::function<QList<Report>(quint8 reportId, const QByteArray &data)>;

    struct Frame {
        enum Direction { Received, Sent };
        qint64 atMs; // on the device's clock, milliseconds since the epoch
        Direction direction;
        quint8 reportId; // of a received output report; 0 for what the device sent
        QByteArray data;
    };

    // Ways to misbehave. Request numbers count output reports from 1.
    struct Faults {
        bool silent = false;         // never answers
        int dropReplyTo = 0;         // the answer to this request is lost
        bool garbage = false;        // answers with random bytes (the same ones in every run)
        bool wrongEcho = false;      // answers with a different command byte (byte 1)
        int wrongEchoAt = 0;         // only this request's answer has a different command byte
        int silentFrom = 0;          // answers nothing from this request on
        int unplugBeforeRequest = 0; // vanishes (with all its interfaces) when this is written
        int corruptRequest = 0;      // this request arrives with one bit of its last byte flipped
        QString failOpen;            // open() fails with this message
    };

    explicit SimDevice(Identity identity, Responder responder = {});

    // A further HID interface of the same physical device: plugged, granted and unplugged
    // together with this one.
    void addInterface(std::shared_ptr<SimDevice> other);
    const QList<std::shared_ptr<SimDevice>> &interfaces() const { return m_interfaces; }

    void setResponder(Responder responder) { m_responder = std::move(responder); }
    const Responder &responder() const { return m_responder; }
    void setLatencyMs(int ms) { m_latencyMs = ms; }
    int latencyMs() const { return m_latencyMs; }
    Faults &faults() { return m_faults; }
    const Faults &faults() const { return m_faults; }

    // An unasked input report, delivered after the reply latency like any other.
    void pushReport(const Report &report);

    const QList<Frame> &frames() const { return m_frames; }
    const std::shared_ptr<Clock> &clock() const { return m_clock; }
    // The output reports received so far, as data bytes.
    QList<QByteArray> receivedReports() const;
    int requestCount() const { return m_requestCount; }
    void clearFrames() { m_frames.clear(); }

    // Feature reports are kept per report id and read back as they were last sent.
    QByteArray featureReport(quint8 reportId) const { return m_featureReports.value(reportId); }

    bool opened() const override { return m_opened; }
    void open() override;
    void close() override;
    void sendReport(quint8 reportId, const QByteArray &data) override;
    void sendFeatureReport(quint8 reportId, const QByteArray &data) override;
    QByteArray receiveFeatureReport(quint8 reportId) override;

protected:
    // Where the command byte sits in this device's replies, for the wrong-echo faults.
    void setEchoOffset(int offset) { m_echoOffset = offset; }

private:
    friend class SimBackend;
    void deliverLater(QList<Report> reports);
    void logFrame(Frame::Direction direction, quint8 reportId, const QByteArray &data);

    Responder m_responder;
    int m_latencyMs = 1;
    int m_echoOffset = 1;
    QList<std::shared_ptr<SimDevice>> m_interfaces;
    SimDevice *m_owner = nullptr; // the device this one is a further interface of
    Faults m_faults;
    bool m_opened = false;
    int m_requestCount = 0;
    QList<Frame> m_frames;
    QHash<quint8, QByteArray> m_featureReports;
    std::shared_ptr<Clock> m_clock = std::make_shared<SystemClock>();
    // Replies on their way; a device that goes away takes its undelivered replies with it.
    struct Delivery {
        ClockTimerPtr timer;
        bool done = false;
    };
    std::list<Delivery> m_deliveries;
    QRandomGenerator m_random{0x7302B};
    QPointer<SimBackend> m_backend;
};

} // namespace t3orb::sim
