// How long one save of the preference store takes (write, flush to disk, rename, flush the
// directory): the game saves on every level end and the app flushes changes once a frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/prefs_store.h"

namespace {

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "br-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void BM_PrefsSave(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    ScratchDir dir;
    if (dir.path().empty()) {
        state.SkipWithError("no scratch directory");
        return;
    }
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
    ScratchDir dir;
    store.open(dir.path() + "/prefs.json");
    for (auto _ : state) benchmark::DoNotOptimize(store.flushIfDirty());
}
BENCHMARK(BM_PrefsFlushWhenClean);

}  // namespace

BENCHMARK_MAIN();
