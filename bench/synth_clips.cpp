// How long making every synthesised clip takes (the start-up budget is under a second), and how
// long each generator takes on its own.
#include "engine/audio/synth_clips.h"

#include <benchmark/benchmark.h>

#include "engine/audio/synth/effect_synth.h"
#include "engine/audio/synth/music_synth.h"

static void BM_SynthClipsBuildAll(benchmark::State& state) {
    for (auto _ : state) {
        eng::SynthClips clips = eng::SynthClips::build();
        benchmark::DoNotOptimize(clips);
        state.counters["build_s"] = clips.buildSeconds();
    }
}
BENCHMARK(BM_SynthClipsBuildAll)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_MenuTheme(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(eng::synth::menuTheme());
}
BENCHMARK(BM_MenuTheme)->Unit(benchmark::kMillisecond);

static void BM_LevelTheme(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(eng::synth::levelTheme());
}
BENCHMARK(BM_LevelTheme)->Unit(benchmark::kMillisecond);

static void BM_EvilLaugh(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(eng::synth::evilLaugh());
}
BENCHMARK(BM_EvilLaugh)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
