#pragma once

#include "SimulatedTime.h"

#include "hid/HidSession.h"
#include "sim/SimBackend.h"
#include "sim/VirtualMouse.h"

#include <memory>

namespace t3orb::test {

inline const QList<HidCollection> MouseCollections{{0x01, 0x02}, {0xFF01, 0x10}};

// A device that answers every request with 0xAA, the request's command byte and its third byte,
// so a test can tell which request a reply belongs to.
inline std::shared_ptr<sim::SimDevice> makeEchoMouse(int vendorId = CABLE_VENDOR_ID,
                                                     int latencyMs = 1) {
    auto device = std::make_shared<sim::SimDevice>(
        sim::SimDevice::Identity{vendorId, MOUSE_PRODUCT_ID, QStringLiteral("Sim Mouse"),
                                 MouseCollections},
        [](quint8, const QByteArray &data) {
            QByteArray reply(64, 0);
            reply[0] = char(0xAA);
            reply[1] = char(reportByte(data, 1));
            reply[2] = char(reportByte(data, 2));
            return QList<Report>{reply};
        });
    device->setLatencyMs(latencyMs);
    return device;
}

// A backend and a session over it, as the program has one per run of its screens, on simulated
// time. Virtual mice attached here are strict, and a test that sent one a malformed request
// fails when the session goes.
struct SimSession {
    SimulatedTime time;
    sim::SimBackend backend{time.clock};
    std::unique_ptr<HidSession> session = std::make_unique<HidSession>(backend);

    SimSession() = default;
    SimSession(const SimSession &) = delete;
    SimSession &operator=(const SimSession &) = delete;
    ~SimSession();

    // Plugs the device in and returns its address, as discovery would give it to a screen.
    QString attach(const std::shared_ptr<sim::SimDevice> &device, bool granted = true);

private:
    QList<std::shared_ptr<sim::VirtualMouse>> m_mice;
};

// Fails the running test for every malformed request the mouse received.
void expectWellFormedRequests(const sim::VirtualMouse &mouse);

} // namespace t3orb::test
