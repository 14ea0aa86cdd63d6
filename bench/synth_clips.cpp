// How long making every synthesised clip takes (the start-up budget is under a second), and how
// long each generator takes on its own.
#include <benchmark/benchmark.h>

#include "content/sounds/effect_synth.h"
#include "content/sounds/game_sounds.h"
#include "content/sounds/music_synth.h"

static void BM_SynthClipsBuildAll(benchmark::State& state) {
    for (auto _ : state) {
        GameSounds clips = GameSounds::build();
        benchmark::DoNotOptimize(clips);
        state.counters["build_s"] = clips.buildSeconds();
    }
}
BENCHMARK(BM_SynthClipsBuildAll)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_MenuTheme(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sounds::menuTheme());
}
BENCHMARK(BM_MenuTheme)->Unit(benchmark::kMillisecond);

static void BM_LevelTheme(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sounds::levelTheme());
}
BENCHMARK(BM_LevelTheme)->Unit(benchmark::kMillisecond);

static void BM_EvilLaugh(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sounds::evilLaugh());
}
BENCHMARK(BM_EvilLaugh)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
