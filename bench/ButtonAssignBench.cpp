#include "BenchProgram.h"

#include "context/ConnectionLifecycle.h"
#include "context/DeviceContext.h"
#include "keys/ButtonScreenModel.h"
#include "keys/FunctionCatalogue.h"
#include "keys/FunctionSearch.h"
#include "keys/ui/ButtonScreen.h"

#include <QApplication>
#include <QCoroTask>

#include <benchmark/benchmark.h>

using namespace t3orb;

// A click on a catalogue entry with a button selected, until the button table leaves for a mouse
// that answers at once: the screen's model, the label, the context, the profile and the frame.
static void BM_AssignFromCatalogue(benchmark::State &state) {
    bench::BenchProgram program(0);
    auto &mouse = program.mouse;
    const std::unique_ptr<AppSession> session = program.session();
    if (!QCoro::waitFor(
            session->context().connectMouse(ConnectionLifecycle::deviceFilters(), "T3ORB"))) {
        state.SkipWithError("the virtual mouse was not found");
        return;
    }
    ui::ButtonScreen screen(session->context());
    screen.resize(1256, 740);
    screen.show();
    QCoreApplication::processEvents();
    ButtonScreenModel &model = screen.model();
    model.select(4);

    int step = 0;
    for (auto _ : state) {
        const qsizetype before = mouse->frames().size();
        // Two media keys in turn, so every click changes the button.
        model.clickEntry(keys::FunctionTab::SystemKeys, {1, step++ % 2});
        while (mouse->frames().size() == before)
            QCoreApplication::processEvents();
        state.PauseTiming();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        mouse->clearFrames();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AssignFromCatalogue)->Unit(benchmark::kMicrosecond)->Iterations(200);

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
