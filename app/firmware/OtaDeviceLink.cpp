/*
 * Carries one request and one reply at a time over a HID interface. findDevice() chooses and opens
 * the interface; exchange() then fits the request into a fixed frame, listens, sends, and waits on
 * a one-shot that an input report, the deadline or a disconnect can fill. sendAndReceive() takes
 * the same path but keeps only the reply. The data length that last went out is kept between
 * exchanges and tried first, until it fails or another interface is chosen.
 */
#include "OtaDeviceLink.h"

#include "FirmwareLogging.h"

#include "hid/HidTypes.h"

namespace t3orb {

OtaDeviceLink::OtaDeviceLink(HidBackend &backend) : m_backend(backend) {}

OtaDeviceLink::~OtaDeviceLink() {
    // Whoever held the link is gone: leave the interface closed, as a restart of the screens
    // would find it.
    if (device && device->opened()) {
        // An exception that escaped a destructor would end the program, so a failed close is
        // swallowed.
        try {
            device->close();
        } catch (const std::exception &) {
        }
    }
    // Wakes a coroutine that still awaits a reply; without this it would stay suspended until its
    // deadline.
    if (m_pending)
        m_pending->set(std::nullopt);
}

bool OtaDeviceLink::findDevice(int vendorId, int productId, const QString &productName,
                               std::optional<quint16> usagePage, std::optional<quint16> usage,
                               FindOptions options) {
    try {
        const HidDeviceList devices = m_backend.getDevices();
        const bool compareName = !productName.isEmpty() && !options.ignoreProductName;
        for (const HidDevicePtr &candidate : devices) {
            if (candidate->vendorId() != vendorId || candidate->productId() != productId)
                continue;
            if (compareName && candidate->productName() != productName)
                continue;
            // The usage filter applies only when both halves are given. A candidate that reports
            // no collections then never matches.
            if (usagePage && usage) {
                const auto &collections = candidate->collections();
                const HidCollection wanted{*usagePage, *usage};
                if (!collections || !collections->contains(wanted))
                    continue;
            }
            if (candidate != device)
                successfulDataLength.reset(); // another interface: its length is not known yet
            device = candidate;
            if (!device->opened())
                device->open();
            isConnected = true;
            return true;
        }
        qCWarning(lcFirmware).noquote() << "[WARNING] 未找到匹配的设备";
    } catch (const std::exception &e) {
        qCCritical(lcFirmware).noquote() << "[ERROR] 查找设备失败: " + QString::fromUtf8(e.what());
    }
    return false;
}

// Drops the sent flag: a request that never left and one that went unanswered look the same here.
QCoro::Task<std::optional<QByteArray>> OtaDeviceLink::sendAndReceive(QByteArray request,
                                                                     int timeoutMs) {
    OtaExchange result = co_await exchange(std::move(request), timeoutMs);
    co_return std::move(result.reply);
}

QCoro::Task<OtaExchange> OtaDeviceLink::exchange(QByteArray request, int timeoutMs) {
    if (!device || !isConnected) {
        qCWarning(lcFirmware).noquote() << "[WARNING] 设备未连接";
        co_return OtaExchange{};
    }
    try {
        // Replacing as many bytes as are put in keeps the frame at 65. A 10-byte request fills
        // bytes 0 to 9 and leaves 55 zeros; a longer one is cut.
        QByteArray frame(FrameSize, 0);
        frame.replace(0, std::min<qsizetype>(FrameSize, request.size()), request.left(FrameSize));
        const auto reportId = static_cast<quint8>(frame[0]);
        // A copy of the pointer, because disconnect() may reset the member while this coroutine
        // waits.
        const HidDevicePtr target = device;

        // The first input report from now on is the reply; the connection ends with the wait.
        OneShot<std::optional<QByteArray>> reply;
        // Gives disconnect() and the destructor a way to end this wait. The next exchange
        // overwrites it, so exchanges must not overlap.
        m_pending = reply;
        // Connected before anything is sent, so that a reply arriving at once is not missed.
        const QMetaObject::Connection listening = QObject::connect(
            target.get(), &HidDevice::inputReport, target.get(),
            // A lambda inside a coroutine, which the check takes for the coroutine.
            // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
            [reply](const Report &data) { reply.set(data); });

        bool sent = false;
        if (successfulDataLength) {
            try {
                target->sendReport(reportId, frame.mid(1, *successfulDataLength));
                sent = true;
            } catch (const std::exception &) {
                qCWarning(lcFirmware).noquote() << "[WARNING] 已知长度失败，尝试其他方式...";
                successfulDataLength.reset();
            }
        }
        // Reached when no length is known or the known one just failed. With a length of 63, bytes
        // 1 to 63 of the frame go out and byte 64 stays behind; with 64, all data bytes go.
        if (!sent) {
            try {
                target->sendReport(reportId, frame.mid(1, reportDataLength));
                successfulDataLength = reportDataLength;
                sent = true;
            } catch (const std::exception &e) {
                qCWarning(lcFirmware).noquote()
                    << QStringLiteral("[WARNING] %1字节失败: ").arg(reportDataLength) +
                           QString::fromUtf8(e.what());
            }
        }
        if (!sent) {
            // Nothing went out: no reply can come, and the caller must not take silence for one.
            QObject::disconnect(listening);
            co_return OtaExchange{};
        }

        // Started after the send, so that time spent sending does not shorten the wait.
        const ClockTimerPtr deadline =
            clock()->start(timeoutMs, [reply] { reply.set(std::nullopt); });
        // After this point only locals are used, no members: the link may have been destroyed
        // during the wait.
        const std::optional<QByteArray> data = co_await reply;
        QObject::disconnect(listening);
        if (!data) {
            qCWarning(lcFirmware).noquote() << "[WARNING] 接收数据超时";
            co_return OtaExchange{true, std::nullopt};
        }
        // Data byte 0 lands at index 1 and data byte 63 at index 64. A short report leaves zeros
        // behind it, so callers can index the whole frame.
        QByteArray answer(FrameSize, 0);
        answer[0] = char(reportId);
        answer.replace(1, std::min<qsizetype>(FrameSize - 1, data->size()),
                       data->left(FrameSize - 1));
        co_return OtaExchange{true, std::move(answer)};
    } catch (const std::exception &e) {
        qCCritical(lcFirmware).noquote() << "[ERROR] Send/Receive error:" << e.what();
        co_return OtaExchange{};
    }
}

void OtaDeviceLink::disconnect() {
    try {
        if (device && device->opened()) {
            device->close();
            qCInfo(lcFirmware).noquote() << "[INFO] 设备已断开";
        }
    } catch (const std::exception &e) {
        qCCritical(lcFirmware).noquote() << "[ERROR] 断开设备失败: " + QString::fromUtf8(e.what());
    }
    // Outside the try block, so the device is forgotten even when closing it failed. With no
    // device remembered, the next findDevice() also drops the known data length.
    device.reset();
    isConnected = false;
    // Done last, so that whoever wakes finds the link already disconnected.
    if (m_pending)
        m_pending->set(std::nullopt);
}

QCoro::Task<void> OtaDeviceLink::sleep(int milliseconds) {
    co_await pause(clock(), milliseconds);
}

} // namespace t3orb
