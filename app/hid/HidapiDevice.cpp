#include "HidapiDevice.h"

#include "HidLogging.h"

#include <QFile>

#include <hidapi.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace t3orb {

namespace {

constexpr int MaxReportSize = 64 + 1;
constexpr int ReaderPollMs = 100; // how soon the reader thread notices close()

QString lastError(hid_device *handle) {
    const wchar_t *text = hid_error(handle);
    return text ? QString::fromWCharArray(text) : QStringLiteral("unknown error");
}

bool lacksPermission(const QByteArray &path) {
#ifdef Q_OS_UNIX
    return ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
#else
    Q_UNUSED(path);
    return false;
#endif
}

} // namespace

HidapiDevice::HidapiDevice(QByteArray path, int vendorId, int productId, QString productName,
                           QList<HidCollection> collections)
    : HidDevice(vendorId, productId, std::move(productName), std::move(collections)),
      m_path(std::move(path)) {}

HidapiDevice::~HidapiDevice() {
    close();
}

void HidapiDevice::open() {
    if (m_handle)
        return;
    m_handle = hid_open_path(m_path.constData());
    if (!m_handle) {
        if (lacksPermission(m_path)) {
            const QString message =
                QStringLiteral("no permission to open %1: the udev rule 70-t3orb.rules is missing "
                               "(install it from the udev folder, see the README)")
                    .arg(QString::fromLocal8Bit(m_path));
            qCWarning(lcHid).noquote() << message;
            throw HidError(message);
        }
        throw HidError(QStringLiteral("cannot open %1: %2")
                           .arg(QString::fromLocal8Bit(m_path), lastError(nullptr)));
    }
    m_stopReading = false;
    m_reader = std::thread([this] { readLoop(); });
}

void HidapiDevice::close() {
    if (!m_handle)
        return;
    m_stopReading = true;
    if (m_reader.joinable())
        m_reader.join();
    hid_close(m_handle);
    m_handle = nullptr;
    clearInputReportHandler();
}

void HidapiDevice::readLoop() {
    unsigned char buffer[MaxReportSize];
    while (!m_stopReading) {
        const int n = hid_read_timeout(m_handle, buffer, sizeof buffer, ReaderPollMs);
        if (n < 0) {
            // The device went away or the platform failed; removal is announced by the backend.
            qCWarning(lcHid).noquote()
                << "reading" << QString::fromLocal8Bit(m_path) << "failed:" << lastError(m_handle);
            return;
        }
        if (n == 0)
            continue;
        QByteArray report(reinterpret_cast<const char *>(buffer), n);
        QMetaObject::invokeMethod(
            this, [this, report] { deliverInputReport(report); }, Qt::QueuedConnection);
    }
}

hid_device *HidapiDevice::requireHandle() const {
    if (!m_handle)
        throw HidError(
            QStringLiteral("the HID device %1 is not open").arg(QString::fromLocal8Bit(m_path)));
    return m_handle;
}

void HidapiDevice::sendReport(quint8 reportId, const QByteArray &data) {
    hid_device *handle = requireHandle();
    QByteArray buffer = char(reportId) + data;
    if (hid_write(handle, reinterpret_cast<const unsigned char *>(buffer.constData()),
                  buffer.size()) < 0)
        throw HidError(QStringLiteral("sending a report failed: %1").arg(lastError(handle)));
}

void HidapiDevice::sendFeatureReport(quint8 reportId, const QByteArray &data) {
    hid_device *handle = requireHandle();
    QByteArray buffer = char(reportId) + data;
    if (hid_send_feature_report(handle, reinterpret_cast<const unsigned char *>(buffer.constData()),
                                buffer.size()) < 0)
        throw HidError(
            QStringLiteral("sending a feature report failed: %1").arg(lastError(handle)));
}

QByteArray HidapiDevice::receiveFeatureReport(quint8 reportId) {
    hid_device *handle = requireHandle();
    unsigned char buffer[MaxReportSize] = {reportId};
    const int n = hid_get_feature_report(handle, buffer, sizeof buffer);
    if (n < 0)
        throw HidError(
            QStringLiteral("reading a feature report failed: %1").arg(lastError(handle)));
    // The first byte is the report id; callers get the data only.
    return n > 1 ? QByteArray(reinterpret_cast<const char *>(buffer) + 1, n - 1) : QByteArray{};
}

} // namespace t3orb
