#pragma once

#include "base/OneShot.h"
#include "hid/HidBackend.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace t3orb {

// One request and what came of it: whether it went out at all, and the reply when one came.
struct OtaExchange {
    bool sent = false;
    std::optional<QByteArray> reply;
};

// How OtaDeviceLink::findDevice compares.
struct OtaFindOptions {
    bool ignoreProductName = false;
};

// The mouse's update interface, opened beside (not through) the settings interface: finding it
// among the granted devices and one request/one reply at a time over it.
class OtaDeviceLink {
public:
    // A request and a reply: byte 0 the report id, bytes 1.. the report data.
    static constexpr int FrameSize = 65;
    static constexpr int DefaultTimeoutMs = 100;

    using FindOptions = OtaFindOptions;

    explicit OtaDeviceLink(HidBackend &backend);
    ~OtaDeviceLink();
    OtaDeviceLink(const OtaDeviceLink &) = delete;
    OtaDeviceLink &operator=(const OtaDeviceLink &) = delete;

    // Takes the first granted device with these ids (and product name, unless none is given or
    // it is ignored) that, when a usage page and usage are given, has a collection with exactly
    // those; opens it unless it is open already. False when none matches or the platform fails.
    bool findDevice(int vendorId, int productId, const QString &productName = {},
                    std::optional<quint16> usagePage = std::nullopt,
                    std::optional<quint16> usage = std::nullopt, FindOptions options = {});

    // Sends the first 65 bytes of `request` (zero-padded) and returns the first input report that
    // arrives after it, as a 65-byte frame with the request's report id in byte 0; none on
    // time-out, without a device, or when the link is disconnected meanwhile. The reply is taken
    // the moment it arrives: the deadline only bounds the wait.
    QCoro::Task<std::optional<QByteArray>> sendAndReceive(QByteArray request,
                                                          int timeoutMs = DefaultTimeoutMs);
    // The same, telling a request that never left (no device, or every way of sending failed)
    // from one the mouse did not answer. A request that never left waits for nothing.
    QCoro::Task<OtaExchange> exchange(QByteArray request, int timeoutMs = DefaultTimeoutMs);

    // Closes the device and forgets it; a reply still awaited ends empty at once.
    void disconnect();
    QCoro::Task<void> sleep(int milliseconds);

    const std::shared_ptr<Clock> &clock() const { return m_backend.clock(); }

    HidDevicePtr device;
    bool isConnected = false;
    // The data length of the last output report that went out.
    std::optional<int> successfulDataLength;
    // How many data bytes a request carries when no length is known yet: 63 on the update
    // interface; the engine chooses it for the interface it found.
    int reportDataLength = 63;

private:
    HidBackend &m_backend;
    std::optional<OneShot<std::optional<QByteArray>>> m_pending;
};

} // namespace t3orb
