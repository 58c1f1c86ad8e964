// The real HID path (hidapi, its reader thread, libudev) against fake hidraw nodes that carry
// the virtual mouse, beside the same work through the simulated backend. The difference is
// what the platform path costs: system calls, the reader thread's hand-over to the main thread,
// enumeration through sysfs.

#include "BenchProgram.h"

#include "hid/CommandTransport.h"
#include "hid/HidSession.h"
#include "hid/HidapiBackend.h"
#include "sim/hidraw/FakeHidraw.h"

#include <QCoroTask>

#include <benchmark/benchmark.h>

using namespace t3orb;

namespace {

enum class Path { Simulated, Real };

bool skipWithoutFakeNodes(benchmark::State &state) {
    if (const auto reason = sim::hidraw::privateNamespaceUnavailable()) {
        state.SkipWithError(("no fake hidraw devices: " + reason->toStdString()).c_str());
        return true;
    }
    return false;
}

// The mouse on its cable, through one path or the other.
struct MouseOn {
    explicit MouseOn(Path path, int latencyMs) {
        mouse->setLatencyMs(latencyMs);
        if (path == Path::Simulated) {
            auto simulated = std::make_unique<sim::SimBackend>();
            simulated->plug(mouse);
            backend = std::move(simulated);
        } else {
            nodes = std::make_unique<sim::hidraw::FakeHidraw>();
            nodes->plug(mouse);
            backend = std::make_unique<HidapiBackend>();
        }
    }
    std::shared_ptr<sim::VirtualMouse> mouse = std::make_shared<sim::VirtualMouse>();
    std::unique_ptr<sim::hidraw::FakeHidraw> nodes;
    std::unique_ptr<HidBackend> backend;
};

// Version queries through the command queue, the mouse answering at once.
void exchanges(benchmark::State &state, Path path) {
    if (path == Path::Real && skipWithoutFakeNodes(state))
        return;
    MouseOn on(path, 0);
    HidSession session(*on.backend);
    const QString address = QCoro::waitFor(session.discovery().devices()).value(0).address;
    CommandTransport transport(session, address);
    const CommandList query{0, 0x55, 0x03, 0x01};
    for (auto _ : state) {
        Report reply = QCoro::waitFor(transport.sendDeviceData(query));
        if (reply.isEmpty()) {
            state.SkipWithError("the mouse did not answer");
            break;
        }
        on.mouse->clearFrames();
    }
    state.SetItemsProcessed(state.iterations());
}

// The whole connect sequence of the root screen, the mouse answering after 1 ms.
void connectSequence(benchmark::State &state, Path path) {
    if (path == Path::Real && skipWithoutFakeNodes(state))
        return;
    MouseOn on(path, 1);
    QTemporaryDir folder;
    LocalStore store(folder.filePath(QStringLiteral("store.sqlite")));
    Translator translator(store);
    translator.applyLanguage(QStringLiteral("en_US"));
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<AppSession>(*on.backend, store, translator);
        state.ResumeTiming();
        if (!QCoro::waitFor(session->context().connectMouse(ConnectionLifecycle::deviceFilters(),
                                                            QStringLiteral("T3ORB"))))
            state.SkipWithError("the mouse was not found");
        state.PauseTiming();
        session.reset();
        on.mouse->clearFrames();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK_CAPTURE(exchanges, simulated, Path::Simulated)->UseRealTime();
BENCHMARK_CAPTURE(exchanges, real_hidraw, Path::Real)->UseRealTime();
BENCHMARK_CAPTURE(connectSequence, simulated, Path::Simulated)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(connectSequence, real_hidraw, Path::Real)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
