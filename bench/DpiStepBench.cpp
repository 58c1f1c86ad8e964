#include "BenchProgram.h"

#include "context/ConnectionLifecycle.h"
#include "context/DeviceContext.h"
#include "settings/ui/DpiLevelCard.h"
#include "settings/ui/DpiScreen.h"
#include "settings/ui/SettingsTabs.h"
#include "widgets/MarkedSlider.h"

#include <QApplication>
#include <QCoroTask>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

using namespace t3orb;

// One step of a DPI slider, from the key press to the configuration frame leaving for a mouse
// that answers at once: the screen, its model, the device context, the profile and the frame.
static void BM_DpiSliderStep(benchmark::State &state) {
    bench::BenchProgram program(0);
    auto &mouse = program.mouse;
    const std::unique_ptr<AppSession> session = program.connectedSession(state);
    if (!session)
        return;
    ui::SettingsTabs tabs(session->context(), Features::fromBuild());
    tabs.resize(1256, 740);
    tabs.show();
    tabs.chooseTab(QStringLiteral("mousedpi"));
    QCoreApplication::processEvents();
    QWidget *slider =
        tabs.dpiScreen()->card(session->context().mouseConfigInfo()->dpi_index)->slider();
    slider->setFocus();

    int step = 0;
    for (auto _ : state) {
        const qsizetype before = mouse->frames().size();
        // Up and down in turn, so the level never sticks at an end.
        QKeyEvent press(QEvent::KeyPress, (step++ % 2) ? Qt::Key_Left : Qt::Key_Right,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(slider, &press);
        while (mouse->frames().size() == before)
            QCoreApplication::processEvents();
        state.PauseTiming();
        // Let the reply come back and the write end before the next step.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        mouse->clearFrames();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DpiSliderStep)->Unit(benchmark::kMicrosecond)->Iterations(200);
