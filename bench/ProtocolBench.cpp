#include "keys/KeyTables.h"
#include "protocol/Frames.h"
#include "protocol/MouseProtocol.h"
#include "sim/SimBackend.h"
#include "sim/VirtualMouse.h"

#include <QCoroTask>

#include <benchmark/benchmark.h>

using namespace t3orb;

// Building and sending a full 2048-byte macro image (37 blocks and the commit) to a mouse that
// answers each frame after 1 ms: the time is the mouse's own, plus what the program adds.
static void BM_SetMacroFullImage(benchmark::State &state) {
    sim::SimBackend backend;
    auto mouse = std::make_shared<sim::VirtualMouse>();
    mouse->setLatencyMs(1);
    backend.plug(mouse);
    HidSession session(backend);
    const QString address = QCoro::waitFor(session.discovery().devices()).value(0).address;
    MouseProtocol protocol(CommandTransport(session, address));

    MacroAction press{QStringLiteral("a"), MacroAction::Key,          QStringLiteral("KeyA"),
                      std::nullopt,        QStringLiteral("keydown"), std::nullopt};
    const Macro full{QStringLiteral("full"), 0, QList<MacroAction>(495, press), {}, {}, {}};

    for (auto _ : state) {
        QCoro::waitFor(protocol.setMacro({full}, &keys::macroUsageOfCode));
        mouse->clearFrames();
    }
    state.counters["exchanges"] = 38;
}
BENCHMARK(BM_SetMacroFullImage)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

static void BM_DecodeConfigReply(benchmark::State &state) {
    Report reply(64, 0);
    reply[0] = char(0xAA);
    reply[1] = 0x0E;
    for (int i = 8; i < 64; ++i)
        reply[i] = char(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(frames::decodeConfig(reply));
}
BENCHMARK(BM_DecodeConfigReply);
