#include "BenchProgram.h"

#include "macros/MacroMemory.h"
#include "macros/actions/MacroEditorModel.h"
#include "macros/ui/MacroOverlay.h"
#include "widgets/Toast.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <chrono>

#include <benchmark/benchmark.h>

using namespace t3orb;

namespace {

using Steady = std::chrono::steady_clock;

// The creator at its actions step with 500 actions that the macro memory holds: 250 key events,
// each followed by a pause that rides on it in the mouse's memory.
std::unique_ptr<MacroEditorModel> creatorWith500Actions(DeviceContext &context) {
    auto model = MacroEditorModel::creator(context);
    model->typeName(QStringLiteral("Five hundred"));
    model->submitName();
    model->pickLoopMode(2);
    for (int i = 0; i < 250; ++i) {
        const int at = int(model->actions().size());
        model->insert(at, MacroEditorModel::Insert::Key);
        model->captureKey(QStringLiteral("Key%1").arg(QChar(u'A' + (i / 2) % 26)),
                          QStringLiteral("x"));
        if (i % 2 == 1)
            model->toggleMarker(at);
        model->insert(at + 1, MacroEditorModel::Insert::Pause);
        model->commitPause(at + 1, QStringLiteral("20"));
    }
    return model;
}

} // namespace

// Save in the creator with 500 actions, until the last frame of the macro table and the key table
// has reached a mouse that answers at once (wall time to the last report the mouse received).
static void BM_SaveMacroOf500Actions(benchmark::State &state) {
    bench::BenchProgram program(0);
    auto &mouse = program.mouse;
    const std::unique_ptr<AppSession> session = program.connectedSession(state);
    if (!session)
        return;
    std::unique_ptr<MacroEditorModel> model = creatorWith500Actions(session->context());
    if (model->actions().size() != 500 || !macroMemoryUse({model->macro()}).fits) {
        state.SkipWithError("the macro is not 500 actions that fit");
        return;
    }
    Steady::time_point lastReport;
    const sim::SimDevice::Responder answer = mouse->responder();
    mouse->setResponder([&](quint8 reportId, const QByteArray &data) {
        lastReport = Steady::now();
        return answer(reportId, data);
    });
    auto settle = [&] {
        for (int idle = 0; idle < 50; ++idle)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    };
    // The first save appends; every later one replaces, writing the same frames each time.
    mouse->clearFrames();
    model->save();
    settle();
    const qsizetype framesPerSave = mouse->frames().size();
    for (auto _ : state) {
        mouse->clearFrames();
        const Steady::time_point saved = Steady::now();
        model->save();
        while (mouse->frames().size() < framesPerSave)
            QCoreApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(lastReport - saved).count());
        settle();
    }
    state.counters["frames"] = double(framesPerSave);
}
BENCHMARK(BM_SaveMacroOf500Actions)->Unit(benchmark::kMillisecond)->Iterations(50)->UseManualTime();

// One second of input at 1,000 events a second, fed to the window while the overlay records:
// every event must become an action (with its pause), none dropped. The time is the program's
// for the whole second's events, frames included.
static void BM_Record1000EventsPerSecond(benchmark::State &state) {
    bench::BenchProgram program(0);
    const std::unique_ptr<AppSession> session = program.connectedSession(state);
    if (!session)
        return;
    QWidget window;
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    auto nanos = std::make_shared<qint64>(0);
    QPointer<ui::MacroOverlay> overlay =
        ui::openMacroCreator(&window, session->context(), [nanos] { return *nanos; });
    MacroEditorModel &model = overlay->model();
    model.typeName(QStringLiteral("Fast"));
    model.submitName();
    model.pickLoopMode(2);
    model.setStandardDelayOn(false);
    constexpr int Events = 1000;
    bool dropped = false;
    for (auto _ : state) {
        model.reset();
        model.toggleRecording();
        const Steady::time_point start = Steady::now();
        for (int i = 0; i < Events; ++i) {
            *nanos += 1'000'000; // one event every millisecond
            const int key = Qt::Key_A + (i / 2) % 26;
            QKeyEvent event(i % 2 == 0 ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier,
                            QString(QChar(u'a' + (i / 2) % 26)));
            QApplication::sendEvent(&window, &event);
            // The event loop runs between events, as it would between real ones.
            QCoreApplication::processEvents();
        }
        model.toggleRecording();
        state.SetIterationTime(std::chrono::duration<double>(Steady::now() - start).count());
        dropped = dropped || model.actions().size() != 2 * Events - 1;
    }
    if (dropped)
        state.SkipWithError("an event was dropped");
    state.counters["events"] = Events;
}
BENCHMARK(BM_Record1000EventsPerSecond)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseManualTime();
