#include "firmware/OtaDeviceLink.h"
#include "firmware/OtaUpdateEngine.h"
#include "sim/SimBackend.h"
#include "sim/UpdateInterface.h"
#include "sim/VirtualMouse.h"

#include <QCoroTask>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace t3orb;

namespace {

constexpr qsizetype ImageSize = 400 * 1024;
// One exchange per sector and per 54-byte packet, plus base address, version and restart.
constexpr int Sectors = 100;
constexpr int Packets = 7586;
constexpr double Margin = 1.3;

// A whole update of a 400 KiB image into a wired virtual mouse answering after `latencyMs`.
// Returns the seconds it took.
double updateOnce(int latencyMs) {
    sim::SimBackend backend;
    auto mouse = std::make_shared<sim::VirtualMouse>();
    mouse->updateInterface()->setLatencyMs(latencyMs);
    backend.plug(mouse);
    auto link = std::make_shared<OtaDeviceLink>(backend);
    auto engine = std::make_shared<OtaUpdateEngine>(link);
    const QByteArray image = sim::UpdateInterface::makeImage(QStringLiteral("1.0.0"), ImageSize);

    QElapsedTimer clock;
    clock.start();
    const bool ok = QCoro::waitFor(
        engine->startUpdate(mouse->vendorId(), mouse->productId(), mouse->productName(), image));
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (!ok || mouse->updateInterface()->image() != image)
        return -1;
    return seconds;
}

} // namespace

// Against a mouse that answers after 1 ms the update must not wait for more than the mouse
// does: limit 1.3 × (100 erases + 7586 packets) × 1 ms.
static void BM_FirmwareUpdate400KiB_1msLatency(benchmark::State &state) {
    const double limit = Margin * (Sectors + Packets) * 0.001;
    double seconds = 0;
    for (auto _ : state) {
        seconds = updateOnce(1);
        if (seconds < 0) {
            state.SkipWithError("the update failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["seconds"] = seconds;
    state.counters["limit_s"] = limit;
    state.counters["ratio_to_limit"] = seconds / limit;
}
BENCHMARK(BM_FirmwareUpdate400KiB_1msLatency)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Against a mouse that answers at once: what the program itself spends per packet (goal ≤ 50 µs).
static void BM_FirmwareUpdatePerPacket_ZeroLatency(benchmark::State &state) {
    double seconds = 0;
    for (auto _ : state) {
        seconds = updateOnce(0);
        if (seconds < 0) {
            state.SkipWithError("the update failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    const double perPacket = seconds / (Sectors + Packets + 3) * 1e6;
    state.counters["us_per_packet"] = perPacket;
    state.counters["ratio_to_50us"] = perPacket / 50;
}
BENCHMARK(BM_FirmwareUpdatePerPacket_ZeroLatency)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
