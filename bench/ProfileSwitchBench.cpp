#include "BenchProgram.h"

#include "context/ConnectionLifecycle.h"
#include "context/DeviceContext.h"
#include "profiles/actions/ProfilePanelModel.h"
#include "profiles/ui/ProfilePanel.h"
#include "profiles/ui/ProfileRow.h"

#include <QApplication>
#include <QCoroTask>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

using namespace t3orb;

// A click on another profile's row until the mouse has taken the whole profile (buttons,
// configuration, lighting), for a mouse that answers at once: the panel, its model, the store,
// the device context and every frame of the three writes.
static void BM_ProfileSwitch(benchmark::State &state) {
    bench::BenchProgram program(0);
    const std::unique_ptr<AppSession> session = program.connectedSession(state);
    if (!session)
        return;
    ui::ProfilePanel panel(session->context());
    panel.resize(ui::ProfilePanel::Width, 800);
    panel.show();
    panel.model().create(QStringLiteral("Work"));
    QCoreApplication::processEvents();

    int target = 1;
    for (auto _ : state) {
        ui::ProfileRow *row = panel.rows().at(target);
        const QPointF inside(20, 20);
        QMouseEvent release(QEvent::MouseButtonRelease, inside, row->mapToGlobal(inside),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(row, &release);
        while (panel.model().busy())
            QCoreApplication::processEvents();
        target = 1 - target;
    }
}
BENCHMARK(BM_ProfileSwitch)->Unit(benchmark::kMicrosecond)->Iterations(200);
