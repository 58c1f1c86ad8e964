#include "backgrounds/BackgroundRandom.h"
#include "backgrounds/FireworksShow.h"
#include "backgrounds/ui/BackgroundPainter.h"
#include "backgrounds/ui/FireworksPainter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace t3orb;

namespace {

constexpr QSize Window(1530, 865);
constexpr qint64 FrameMs = 16;
constexpr int WarmUpFrames = 300;

// The pointer wanders in a slow circle, so the animations that answer it do their work.
QPointF pointerAt(qint64 frame) {
    const double angle = frame * 0.02;
    return {765 + 400 * std::cos(angle), 430 + 250 * std::sin(angle)};
}

// The CPU time is the whole process's. Frames are drawn on a thread of Qt's pool, as the window
// draws them.

// One frame of a background drawn in software into its canvas at the home screen's size, after
// the animation has run long enough to be in its usual state.
void frameOf(benchmark::State &state, const QString &name) {
    auto painter = ui::makeBackgroundPainter(name, std::make_unique<home::SeededRandom>(7));
    qint64 frame = 0;
    painter->resize(Window, 1.0, 0);
    for (; frame < WarmUpFrames; ++frame) {
        painter->pointerMoved(pointerAt(frame), frame * FrameMs);
        painter->frame(frame * FrameMs);
    }
    for (auto _ : state) {
        painter->pointerMoved(pointerAt(frame), frame * FrameMs);
        ui::drawFrameOnPool(*painter, frame * FrameMs);
        ++frame;
    }
    benchmark::DoNotOptimize(painter->canvas().constBits());
}

// The fireworks at their cap: before each frame, bursts fill the sky to 2,000 sparks again.
void BM_BackgroundFrameFullFireworks(benchmark::State &state) {
    ui::FireworksPainter painter(std::make_unique<home::SeededRandom>(7));
    home::SeededRandom places(8);
    painter.resize(Window, 1.0, 0);
    qint64 frame = 0;
    for (; frame < WarmUpFrames; ++frame)
        painter.frame(frame * FrameMs);
    qint64 sparks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        home::FireworksShow &show = *painter.show();
        while (show.sparks().size() < home::FireworksShow::MaxParticles) {
            show.burst({places.between(200, 1330), places.between(150, 500)},
                       places.between(0, 360), places.between(0.5, 1.8),
                       static_cast<home::FireworksShow::Shape>(places.integer(0, 3)));
        }
        state.ResumeTiming();
        ui::drawFrameOnPool(painter, frame * FrameMs);
        sparks += show.sparks().size();
        ++frame;
    }
    state.counters["sparks"] =
        benchmark::Counter(static_cast<double>(sparks), benchmark::Counter::kAvgIterations);
}

const bool registered = [] {
    for (const char *name : {"starry", "sea", "jellyfish", "fireworks", "snow"}) {
        benchmark::RegisterBenchmark(
            (std::string("BM_BackgroundFrame/") + name).c_str(),
            [name](benchmark::State &state) { frameOf(state, QString::fromLatin1(name)); })
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    }
    // The particle field's software painter alone: what the window draws where OpenGL is missing
    // or runs on the processor. Where a graphics driver draws the field, the window uses OpenGL,
    // which only the window can measure: bench/home-cpu does, and prints which of the two it ran.
    benchmark::RegisterBenchmark(
        "BM_BackgroundFrame/particle-software-painter",
        [](benchmark::State &state) { frameOf(state, QStringLiteral("particle")); })
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("BM_BackgroundFrame/fireworks-2000",
                                 BM_BackgroundFrameFullFireworks)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
    return true;
}();

} // namespace
