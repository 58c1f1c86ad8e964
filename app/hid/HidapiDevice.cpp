#include "HidapiDevice.h"

#include "HidLogging.h"
#include "ReportDescriptor.h"

#include <QFile>
#include <QFileInfo>

#include <hidapi.h>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <poll.h>
#endif

namespace t3orb {

namespace {

constexpr int MaxReportSize = 64 + 1;
constexpr int ReaderPollMs = 100;          // how soon the reader thread notices close()
constexpr qint64 MaxDescriptorSize = 4096; // the largest report descriptor hidraw hands out

// The interface's report descriptor, where the platform lets us read it; empty otherwise.
QByteArray reportDescriptor(hid_device *handle, const QByteArray &path) {
#if defined(HID_API_VERSION) && HID_API_VERSION >= HID_API_MAKE_VERSION(0, 14, 0)
    Q_UNUSED(path);
    unsigned char buffer[MaxDescriptorSize];
    const int n = hid_get_report_descriptor(handle, buffer, sizeof buffer);
    return n > 0 ? QByteArray(reinterpret_cast<const char *>(buffer), n) : QByteArray();
#elif defined(Q_OS_LINUX)
    // hidapi before 0.14 offers no descriptor; the hidraw node's sysfs folder holds it.
    Q_UNUSED(handle);
    QFile file(QStringLiteral("/sys/class/hidraw/%1/device/report_descriptor")
                   .arg(QFileInfo(QString::fromLocal8Bit(path)).fileName()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(MaxDescriptorSize + 1);
    return bytes.size() > MaxDescriptorSize ? QByteArray() : bytes; // not a descriptor
#else
    Q_UNUSED(handle);
    Q_UNUSED(path);
    return {};
#endif
}

QString lastError(hid_device *handle) {
    const wchar_t *text = hid_error(handle);
    return text ? QString::fromWCharArray(text) : QStringLiteral("unknown error");
}

// Why a path cannot be a HID device node, or nothing when it may be one. hidapi is never
// handed anything else: given a node of another kind it crashes or fails without a reason.
std::optional<QString> notAHidNode(const QByteArray &path) {
#ifdef Q_OS_LINUX
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        return errno == ENOENT ? QStringLiteral("the device node is gone (was it unplugged?)")
                               : QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!S_ISCHR(info.st_mode))
        return QStringLiteral("it is not a device node");
    // A hidraw node's character device belongs to the hidraw subsystem. Without sysfs to ask,
    // hidapi gets to try.
    const QFileInfo subsystem(QStringLiteral("/sys/dev/char/%1:%2/subsystem")
                                  .arg(major(info.st_rdev))
                                  .arg(minor(info.st_rdev)));
    if (subsystem.isSymLink() && QFileInfo(subsystem.symLinkTarget()).fileName() != u"hidraw")
        return QStringLiteral("it is a device node, but not of a HID device");
#else
    Q_UNUSED(path);
#endif
    return std::nullopt;
}

// hidapi reports "Success" when it failed without recording why, which happens when the node
// opened but did not take the HID requests that follow.
QString openFailure(const QString &hidapiText) {
    if (hidapiText.isEmpty() || hidapiText.endsWith(u"Success"))
        return QStringLiteral("it opened, but does not answer as a HID device");
    return hidapiText;
}

} // namespace

HidapiDevice::HidapiDevice(QByteArray path, int vendorId, int productId, QString productName,
                           QList<HidCollection> collections)
    : HidDevice(vendorId, productId, std::move(productName), std::move(collections)),
      m_path(std::move(path)) {}

HidapiDevice::~HidapiDevice() {
    // Named, not virtual: while this destructor runs, no subclass's close() may be chosen.
    HidapiDevice::close();
}

bool HidapiDevice::lacksPermission() const {
#ifdef Q_OS_UNIX
    return ::access(m_path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
#else
    return false;
#endif
}

void HidapiDevice::open() {
    if (m_handle)
        return;
    const QString node = QString::fromLocal8Bit(m_path);
    if (const std::optional<QString> reason = notAHidNode(m_path))
        throw HidError(QStringLiteral("cannot open %1: %2").arg(node, *reason));
    m_handle = hid_open_path(m_path.constData());
    if (!m_handle) {
        if (lacksPermission()) {
            // udev applies a rule only to devices that appear after it was installed.
            const QString message =
                QStringLiteral(
                    "no permission to open %1: either the udev rule 70-t3orb.rules is not "
                    "installed (install it from the udev folder, see the README), or it is "
                    "installed but not applied to this device yet (unplug the mouse and plug it "
                    "in again, or run \"udevadm control --reload\" and \"udevadm trigger\")")
                    .arg(node);
            qCWarning(lcHid).noquote() << message;
            throw HidError(message);
        }
        throw HidError(
            QStringLiteral("cannot open %1: %2").arg(node, openFailure(lastError(nullptr))));
    }
    m_numberedReports = declaresReportIds(reportDescriptor(m_handle, m_path));
#ifdef Q_OS_LINUX
    // hidapi keeps one error text per handle and replaces it in every hid_write() and every
    // hid_read_timeout(), so a reader thread and the writes on the main thread would free it
    // under each other. The reader reads a file of its own instead (hidraw gives every open
    // file each input report); the handle stays the main thread's alone.
    m_readFd = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_readFd < 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        hid_close(std::exchange(m_handle, nullptr));
        throw HidError(QStringLiteral("cannot open %1 for reading: %2").arg(node, reason));
    }
#endif
    m_stopReading = false;
    m_reader = std::thread([this] { readLoop(); });
}

void HidapiDevice::close() {
    if (!m_handle)
        return;
    m_stopReading = true;
    if (m_reader.joinable())
        m_reader.join();
#ifdef Q_OS_LINUX
    ::close(std::exchange(m_readFd, -1));
#endif
    hid_close(m_handle);
    m_handle = nullptr;
    clearInputReportHandler();
}

void HidapiDevice::readLoop() {
    unsigned char buffer[MaxReportSize];
    const QString node = QString::fromLocal8Bit(m_path);
    while (!m_stopReading) {
#ifdef Q_OS_LINUX
        pollfd wait{m_readFd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, ReaderPollMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            continue;
        // The removal itself is announced by the backend.
        if (ready < 0 || (wait.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            qCWarning(lcHid).noquote() << "reading" << node << "ended: the device went away";
            return;
        }
        const ssize_t n = ::read(m_readFd, buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n < 0) {
            qCWarning(lcHid).noquote()
                << "reading" << node << "failed:" << QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
#else
        const int n = hid_read_timeout(m_handle, buffer, sizeof buffer, ReaderPollMs);
        if (n < 0) {
            // hid_error() would read the text the main thread's calls replace.
            qCWarning(lcHid).noquote() << "reading" << node << "failed";
            return;
        }
#endif
        const int skip = m_numberedReports ? 1 : 0; // the report id
        if (n <= skip)
            continue;
        QByteArray report(reinterpret_cast<const char *>(buffer) + skip, int(n) - skip);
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
