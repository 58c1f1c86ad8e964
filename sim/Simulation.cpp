#include "Simulation.h"

namespace t3orb::sim {

void attachSimulatedMice(SimBackend &backend) {
    // Until the firmware model exists, a device that repeats each request's command byte.
    auto mouse = std::make_shared<SimDevice>(
        SimDevice::Identity{0xA8A4, 0x2255, QStringLiteral("T3ORB Virtual Mouse"),
                            QList<HidCollection>{{0x01, 0x02}, {0xFF01, 0x10}}},
        [](quint8, const QByteArray &data) {
            QByteArray reply(64, 0);
            reply[0] = char(0xAA);
            reply[1] = char(reportByte(data, 1));
            return QList<Report>{reply};
        });
    backend.plug(mouse);
}

} // namespace t3orb::sim
