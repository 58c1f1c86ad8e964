#include "CliBackend.h"

#include "hid/HidapiDevice.h"

namespace t3orb::cli {

namespace {

// A device as the command sees it: every report in and out passes through the frame log.
class RecordedDevice : public HidDevice {
public:
    // The base class reads `inner` before m_inner takes it over by move, since bases are
    // initialised first.
    RecordedDevice(HidDevicePtr inner, std::shared_ptr<FrameLog> log)
        : HidDevice(inner->vendorId(), inner->productId(), inner->productName(),
                    inner->collections()),
          m_inner(std::move(inner)), m_log(std::move(log)) {
        connect(m_inner.get(), &HidDevice::inputReport, this, [this](const Report &report) {
            // Logged before delivery, so a request that a listener sends in response appears after
            // this reply.
            note(FrameLog::Direction::FromMouse, report);
            deliverInputReport(report);
        });
    }

    const HidDevicePtr &inner() const { return m_inner; }

    bool opened() const override { return m_inner->opened(); }
    void open() override { m_inner->open(); }
    void close() override { m_inner->close(); }
    void sendReport(quint8 reportId, const QByteArray &data) override {
        // Logged before sending, so an answer that arrives during the call still follows its
        // request.
        note(FrameLog::Direction::ToMouse, data);
        m_inner->sendReport(reportId, data);
    }
    void sendFeatureReport(quint8 reportId, const QByteArray &data) override {
        note(FrameLog::Direction::ToMouse, data);
        m_inner->sendFeatureReport(reportId, data);
    }
    QByteArray receiveFeatureReport(quint8 reportId) override {
        const QByteArray data = m_inner->receiveFeatureReport(reportId);
        note(FrameLog::Direction::FromMouse, data);
        return data;
    }

private:
    void note(FrameLog::Direction direction, const QByteArray &data) {
        if (m_log)
            m_log->add(direction, data);
    }

    HidDevicePtr m_inner;
    std::shared_ptr<FrameLog> m_log;
};

} // namespace

void FrameLog::add(Direction direction, const QByteArray &data) {
    const QString line = QLatin1String(direction == Direction::ToMouse ? "> " : "< ") +
                         QString::fromLatin1(data.toHex(' '));
    if (m_live)
        *m_live << line << Qt::endl;
    m_last.push_back(line);
    // Each call adds one line, so one removal is enough: the 51st line pushes out the first.
    if (m_last.size() > Kept)
        m_last.pop_front();
}

CliBackend::CliBackend(std::unique_ptr<HidBackend> inner, QString address,
                       std::shared_ptr<FrameLog> log)
    : HidBackend(inner->clock()), m_inner(std::move(inner)), m_address(std::move(address)),
      m_log(std::move(log)) {
    connect(m_inner.get(), &HidBackend::deviceConnected, this, [this](const HidDevicePtr &device) {
        if (const HidDevicePtr standIn = wrap(device))
            emit deviceConnected(standIn);
    });
    connect(m_inner.get(), &HidBackend::deviceDisconnected, this,
            [this](const HidDevicePtr &device) {
                if (const HidDevicePtr standIn = m_standIns.take(device.get()))
                    emit deviceDisconnected(standIn);
            });
}

HidDeviceList CliBackend::wrap(const HidDeviceList &devices) {
    HidDeviceList kept;
    for (const HidDevicePtr &device : devices) {
        if (const HidDevicePtr standIn = wrap(device))
            kept.append(standIn);
    }
    return kept;
}

HidDevicePtr CliBackend::wrap(const HidDevicePtr &device) {
    // An empty address lets every device through. The check comes before the lookup, so a filtered
    // device never gets an entry.
    if (!m_address.isEmpty() && deviceAddress(*device) != m_address)
        return nullptr;
    HidDevicePtr &standIn = m_standIns[device.get()];
    if (!standIn)
        standIn = std::make_shared<RecordedDevice>(device, m_log);
    return standIn;
}

QString deviceAddress(const HidDevice &device) {
    if (const auto *recorded = dynamic_cast<const RecordedDevice *>(&device))
        return deviceAddress(*recorded->inner());
    if (const auto *real = dynamic_cast<const HidapiDevice *>(&device))
        return QString::fromLocal8Bit(real->path());
    return QStringLiteral("virtual");
}

bool lacksPermission(const HidDevice &device) {
    if (const auto *recorded = dynamic_cast<const RecordedDevice *>(&device))
        return lacksPermission(*recorded->inner());
    const auto *real = dynamic_cast<const HidapiDevice *>(&device);
    // A device that is not a HidapiDevice gives a null cast and so false.
    return real && real->lacksPermission();
}

} // namespace t3orb::cli
