// Cost of the frame loop and the scheduler at the sizes a busy level reaches.
#include <benchmark/benchmark.h>

#include "engine/platform/log.h"
#include "engine/scene/engine.h"

namespace {

struct Spin : eng::Component {
    float phase = 0.0f;
    void update() override { phase += eng::time().deltaTime; }
};
// Writes its transform every frame, though y depends only on the unchanged x and settles after the
// first update.
struct Bob : eng::Component {
    void update() override {
        glm::vec3 p = transform().localPosition();
        p.y = 0.01f * p.x;
        transform().setLocalPosition(p);
    }
};
// Has no update of its own, so it adds a component without per-frame work.
struct Idle : eng::Component {};

struct Op : eng::Component {
    int calls = 0;
    void Fire() { ++calls; }
    // Ties the name to the method, so that invoke("Fire", ...) can find it.
    void bindOperations() override { bind("Fire", &Op::Fire); }
};

void BM_FrameLoop(benchmark::State& state) {
    eng::Log::setEchoToStderr(false);
    eng::Engine e;
    const int objects = static_cast<int>(state.range(0));
    e.scenes().registerScene("Bench", [objects](eng::SceneRecipe& r) {
        r.step("objects", [objects](eng::Scene& s) {
            for (int i = 0; i < objects; ++i) {
                eng::GameObject& go = s.create("o" + std::to_string(i));
                go.addComponent<Spin>();
                go.addComponent<Bob>();
                go.addComponent<Idle>();
            }
        });
    });
    e.scenes().loadSceneNow("Bench");
    // One frame outside the timed loop keeps first-frame work out of the figure.
    e.runFrame(1.0f / 60);
    for (auto _ : state) e.runFrame(1.0f / 60);
    // The inverted rate gives seconds per object per frame: 500 µs for 10,000 objects prints as
    // 50n.
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 pending deferred calls, a few of which fall due every frame.
void BM_SchedulerPending(benchmark::State& state) {
    eng::Log::setEchoToStderr(false);
    eng::Engine e;
    Op* op = nullptr;
    e.scenes().registerScene("Bench", [&op](eng::SceneRecipe& r) {
        r.step("o", [&op](eng::Scene& s) { op = &s.create("op").addComponent<Op>(); });
    });
    // Loading runs the recipe step that fills in op, which the calls below dereference.
    e.scenes().loadSceneNow("Bench");
    const int pending = static_cast<int>(state.range(0));
    // Delays are spread 1 ms apart: with 10,000 pending they run from 1 s to about 11 s.
    for (int i = 0; i < pending; ++i) op->invoke("Fire", 1.0f + 0.001f * i);
    for (auto _ : state) {
        // A step of 1/600 s is about 1.67 ms, so once the first second has passed one or two of
        // these calls fall due in a frame.
        e.runFrame(1.0f / 600);
        // Keep the queue at its size: one new call for each that fired.
        while (e.scheduler().pendingCount() < static_cast<size_t>(pending)) op->invoke("Fire", 10.0f);
    }
}
BENCHMARK(BM_SchedulerPending)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
