#pragma once

#include "hid/HidSession.h"
#include "sim/SimBackend.h"

#include <memory>

namespace t3orb::test {

inline const QList<HidCollection> MouseCollections{{0x01, 0x02}, {0xFF01, 0x10}};

// A device that answers every request with 0xAA, the request's command byte and its third byte,
// so a test can tell which request a reply belongs to.
inline std::shared_ptr<sim::SimDevice> makeEchoMouse(int vendorId = 0xA8A4, int latencyMs = 1) {
    auto device = std::make_shared<sim::SimDevice>(
        sim::SimDevice::Identity{vendorId, 0x2255, QStringLiteral("Sim Mouse"), MouseCollections},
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

// A backend and a session over it, as the program has one per run of its screens.
struct SimSession {
    sim::SimBackend backend;
    std::unique_ptr<HidSession> session = std::make_unique<HidSession>(backend);

    // Plugs the device in and returns its address, as discovery would give it to a screen.
    QString attach(const std::shared_ptr<sim::SimDevice> &device, bool granted = true);
};

} // namespace t3orb::test
