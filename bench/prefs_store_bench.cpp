// How long one save of the preference store takes (write, flush to disk, rename, flush the
// directory): the game saves on every level end and the app flushes changes once a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/prefs_store.h"
#include "tests/support/temp_dir.h"

namespace {

void BM_PrefsSave(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    testsupport::TempDir dir("br-prefs-bench");
    eng::PrefsStore store;
    store.open(dir.path() + "/prefs.json");
    for (int i = 0; i < keys; ++i) store.setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    int n = 0;
    for (auto _ : state) {
        store.setInt("key0", n++);  // a real change each time, as a game save is
        if (!store.save()) {
            state.SkipWithError("save failed");
            return;
        }
    }
    state.counters["keys"] = keys;
}
BENCHMARK(BM_PrefsSave)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PrefsFlushWhenClean(benchmark::State& state) {
    // The per-frame call when nothing changed must cost next to nothing.
    eng::PrefsStore store;
    for (int i = 0; i < 20; ++i) store.setString("key" + std::to_string(i), std::string(200, 'x'));
    testsupport::TempDir dir("br-prefs-bench");
    store.open(dir.path() + "/prefs.json");
    for (auto _ : state) benchmark::DoNotOptimize(store.flushIfDirty());
}
BENCHMARK(BM_PrefsFlushWhenClean);

}  // namespace

BENCHMARK_MAIN();
