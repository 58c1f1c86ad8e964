#include "profiles/ProfileFile.h"
#include "profiles/ProfileStore.h"
#include "store/BoundedJson.h"
#include "store/LocalStore.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

using namespace t3orb;

namespace {

// A list of `count` small objects, as a file of many records is.
QByteArray manySmallObjects(int count) {
    QByteArray text("[");
    for (int i = 0; i < count; ++i)
        text += (i ? ",{\"id\":" : "{\"id\":") + QByteArray::number(i) + ",\"on\":true}";
    return text + "]";
}

// A profile file of the largest size taken, its button list padded with records.
QByteArray largestProfileFile() {
    QByteArray keys;
    while (keys.size() < MaxProfileFileBytes - 200)
        keys += R"({"index":1,"type":1,"code1":2,"code2":0,"code3":0},)";
    keys.chop(1);
    return R"({"deviceModel":"T3ORB","profileData":{"name":"big","mouseKeys":[)" + keys + "]}}";
}

} // namespace

// The depth-limited parse every outside document goes through: it must stay linear in the
// number of values.
static void BM_BoundedJsonManySmallObjects(benchmark::State &state) {
    const QByteArray text = manySmallObjects(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(parseBoundedJson(text));
    state.SetBytesProcessed(state.iterations() * text.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BoundedJsonManySmallObjects)
    ->RangeMultiplier(4)
    ->Range(12500, 200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Importing a profile file of the largest size taken, as the window does on the event loop:
// read, parse, check, and save the grown list.
static void BM_ImportLargestProfileFile(benchmark::State &state) {
    QTemporaryDir folder;
    LocalStore local(folder.filePath(QStringLiteral("local-store.sqlite")));
    ProfileStore store(local, std::make_shared<SystemClock>());
    store.initProfiles(QStringLiteral("20251124094022"));
    const nlohmann::ordered_json onboard = store.profiles();
    const QByteArray file = largestProfileFile();
    for (auto _ : state) {
        if (importProfileData(store, file, QStringLiteral("T3ORB")) !=
            ProfileImportOutcome::Imported) {
            state.SkipWithError("the file was not imported");
            return;
        }
        state.PauseTiming();
        store.setProfiles(onboard);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_ImportLargestProfileFile)->Unit(benchmark::kMillisecond);
