#include "BenchProgram.h"

#include "context/ConnectionLifecycle.h"
#include "context/DeviceContext.h"
#include "keys/FunctionCatalogue.h"
#include "keys/FunctionSearch.h"
#include "keys/actions/ButtonScreenModel.h"
#include "keys/ui/ButtonScreen.h"
#include "widgets/Toast.h"

#include <QApplication>
#include <QCoroTask>

#include <chrono>

#include <benchmark/benchmark.h>

using namespace t3orb;

// A click on a catalogue entry with a button selected, until the button table has left for a
// mouse that answers at once (wall time, measured to the last report the mouse received).
static void BM_AssignFromCatalogue(benchmark::State &state) {
    bench::BenchProgram program(0);
    auto &mouse = program.mouse;
    const std::unique_ptr<AppSession> session = program.connectedSession(state);
    if (!session)
        return;
    ui::ButtonScreen screen(session->context());
    screen.resize(1256, 740);
    screen.show();
    QCoreApplication::processEvents();
    ButtonScreenModel &model = screen.model();
    model.select(4);

    // The time the last report of the table reached the mouse: the responder sees each one as it
    // leaves the program.
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastReport;
    const sim::SimDevice::Responder answer = mouse->responder();
    mouse->setResponder([&](quint8 reportId, const QByteArray &data) {
        lastReport = Clock::now();
        return answer(reportId, data);
    });

    int step = 0;
    for (auto _ : state) {
        const qsizetype before = mouse->frames().size();
        const Clock::time_point clicked = Clock::now();
        // Two media keys in turn, so every click changes the button.
        model.clickEntry(keys::FunctionTab::SystemKeys, {1, step++ % 2});
        while (mouse->frames().size() == before)
            QCoreApplication::processEvents();
        // Let the write end (the reply comes back) and the notice go before the next click: a
        // person reads one "Configured" notice at a time, not two hundred stacked ones.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(lastReport - clicked).count());
        for (ui::Toast *toast : ui::Toast::shownIn(&screen))
            toast->close();
        QCoreApplication::processEvents();
        mouse->clearFrames();
    }
}
BENCHMARK(BM_AssignFromCatalogue)->Unit(benchmark::kMicrosecond)->Iterations(200)->UseManualTime();

// One keystroke's search: every catalogue tab filtered by a growing keyword, as the panel does
// after the typing pauses.
static void BM_SearchWholeCatalogue(benchmark::State &state) {
    bench::BenchProgram program(0);
    const keys::FunctionTab tabs[] = {keys::FunctionTab::SystemKeys,
                                      keys::FunctionTab::KeyboardKeys, keys::FunctionTab::Commands};
    // Each tab builds its groups once, as the panel's tabs do.
    QList<keys::FunctionGroupList> groups;
    QList<keys::TabSearch> searches;
    for (const keys::FunctionTab tab : tabs) {
        groups.append(keys::groupsOfTab(tab));
        searches.append(keys::tabSearch(tab, program.translator));
    }
    const QString typed = QStringLiteral("numpad");
    int length = 0;
    for (auto _ : state) {
        const QString keyword = typed.left(length++ % typed.size() + 1);
        qsizetype kept = 0;
        for (qsizetype i = 0; i < groups.size(); ++i)
            kept +=
                keys::filterGroups(groups[i], keyword, searches[i].groupTest, searches[i].entryTest)
                    .size();
        benchmark::DoNotOptimize(kept);
    }
}
BENCHMARK(BM_SearchWholeCatalogue)->Unit(benchmark::kMicrosecond);
