/*
 * Times CommandTransport round trips against a simulated device whose replies are built in memory,
 * so no hardware takes part. Session, address lookup and transport are set up once, outside the
 * timed loop.
 */
#include "hid/CommandTransport.h"
#include "sim/SimBackend.h"

#include <QCoroTask>

#include <benchmark/benchmark.h>

using namespace t3orb;

// Request/reply exchanges through the command queue against a device that answers at once:
// what the program itself adds to every exchange with the mouse.
static void BM_TransportExchange(benchmark::State &state) {
    sim::SimBackend backend;
    auto device = std::make_shared<sim::SimDevice>(
        sim::SimDevice::Identity{0xA8A4, 0x2255, QStringLiteral("Bench"),
                                 QList<HidCollection>{{0xFF01, 0x10}}},
        [](quint8, const QByteArray &data) {
            // Answers with 64 bytes: 0xAA, byte 1 of the request echoed back, then zeros.
            QByteArray reply(64, 0);
            reply[0] = char(0xAA);
            reply[1] = char(reportByte(data, 1));
            return QList<Report>{reply};
        });
    device->setLatencyMs(0);
    backend.plug(device);
    HidSession session(backend);
    const QString address = QCoro::waitFor(session.discovery().devices()).value(0).address;
    CommandTransport transport(session, address);
    const CommandList command{0, 0x55, 0x04, 0x01};

    for (auto _ : state) {
        Report reply = QCoro::waitFor(transport.sendDeviceData(command));
        benchmark::DoNotOptimize(reply);
        // Drops the frames recorded so far, so the list does not grow with the iteration count.
        device->clearFrames();
    }
    state.SetItemsProcessed(state.iterations());
}
// Wall time, because waitFor spends part of an exchange in the event loop.
BENCHMARK(BM_TransportExchange)->UseRealTime();
