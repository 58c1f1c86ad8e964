#include "BenchProgram.h"

#include "context/ConnectionLifecycle.h"
#include "context/DeviceContext.h"

#include <QCoroTask>

#include <benchmark/benchmark.h>

using namespace t3orb;

// The whole connect sequence against a mouse that answers each request after 1 ms: five
// exchanges and the sequence's own 100 ms pause are all it should take.
static void BM_ConnectSequence(benchmark::State &state) {
    bench::BenchProgram program(1);
    auto &mouse = program.mouse;

    for (auto _ : state) {
        state.PauseTiming();
        auto session = program.session();
        state.ResumeTiming();

        const bool connected = QCoro::waitFor(
            session->context().connectMouse(ConnectionLifecycle::deviceFilters(), "T3ORB"));
        if (!connected)
            state.SkipWithError("the virtual mouse was not found");

        state.PauseTiming();
        session.reset();
        mouse->clearFrames();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConnectSequence)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(10);
