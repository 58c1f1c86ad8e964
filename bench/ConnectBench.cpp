#include "context/AppSession.h"
#include "context/ConnectionLifecycle.h"
#include "context/DeviceContext.h"
#include "context/Navigation.h"
#include "i18n/Translator.h"
#include "sim/SimBackend.h"
#include "sim/VirtualMouse.h"
#include "store/LocalStore.h"

#include <QCoroTask>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace t3orb;

// The whole connect sequence against a mouse that answers each request after 1 ms: five
// exchanges and the sequence's own 100 ms pause are all it should take.
static void BM_ConnectSequence(benchmark::State &state) {
    QTemporaryDir folder;
    LocalStore store(folder.filePath(QStringLiteral("store.sqlite")));
    Translator translator(store);
    translator.applyLanguage(QStringLiteral("en_US"));
    sim::SimBackend backend;
    auto mouse = std::make_shared<sim::VirtualMouse>();
    mouse->setLatencyMs(1);
    backend.plug(mouse);

    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<AppSession>(backend, store, translator);
        {
            // The location the home screen sets, without the automatic connect it would start.
            QSignalBlocker quiet(&session->navigation());
            session->navigation().replace(
                Navigation::withProductName(QStringLiteral("/"), "T3ORB"));
        }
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
