// Physics costs in a house-sized scene: 1,000 sight rays per frame (the player's and the
// enemies' ray casts are a handful; this is headroom) and a frame of character movement.
#include <benchmark/benchmark.h>

#include <random>

#include "bench_house.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_capsule.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/engine.h"

namespace {

// Times ray casts and character movement against a physics world filled by a house scene. Each
// benchmark builds its own engine, loads the house and runs one frame before measuring, so
// first-frame work stays out of the figures. The benchmarks then call the world directly instead
// of running whole frames.
struct House {
    eng::Engine engine;
    // Initialised from engine, so it must stay declared after it.
    eng::PhysicsWorld& world = engine.addSubsystem<eng::PhysicsWorld>();
    House() {
        engine.scenes().registerScene(
            "House", [](eng::SceneRecipe& r) { r.step("house", [](eng::Scene& s) { bench::buildHouse(s, true); }); });
        engine.scenes().loadSceneNow("House");
        engine.runFrame(1.0f / 60.0f);
    }
};

void BM_Raycasts1000PerFrame(benchmark::State& state) {
    House house;
    std::mt19937 rng(1);
    // The horizontal part of a direction has length 1, so p is the slope: 0.3 tilts a ray by about
    // 16.7 degrees.
    std::uniform_real_distribution<float> x(0.5f, 29.5f), z(0.5f, 19.5f), a(0.0f, 6.2831853f), p(-0.3f, 0.3f);
    struct Ray {
        glm::vec3 from, dir;
    };
    std::vector<Ray> rays(1000);
    // Rays are prepared before the loop so that random numbers and normalising are not timed.
    for (auto& r : rays) {
        float ang = a(rng);
        r.from = {x(rng), 1.6f, z(rng)};
        r.dir = glm::normalize(glm::vec3(std::cos(ang), p(rng), std::sin(ang)));
    }
    long hits = 0;
    for (auto _ : state) {
        eng::RaycastHit hit;
        for (auto& r : rays) hits += house.world.raycast(r.from, r.dir, 300.0f, hit);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * long(rays.size()));
    // Hits add up over all passes, hence the division by passes times rays: 9,000 hits in 10
    // passes give 0.9.
    state.counters["hit_fraction"] = double(hits) / double(state.iterations() * rays.size());
}
BENCHMARK(BM_Raycasts1000PerFrame)->Unit(benchmark::kMillisecond);

void BM_CharacterMovePlusStep(benchmark::State& state) {
    House house;
    auto& player = house.engine.scenes().activeScene()->create("Player");
    player.transform().setPosition({3, 0, 3});
    auto& capsule = player.addComponent<eng::CharacterCapsule>();
    // The capsule was added after the constructor's frame, so another frame runs with it present
    // before timing.
    house.engine.runFrame(1.0f / 60.0f);
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        // Unobstructed, these steps add up to about 4.8 sin(t) in x, so the character swings back
        // and forth instead of leaving the house for good.
        glm::vec3 d(std::cos(t) * 0.08f, -0.05f, std::sin(t * 0.7f) * 0.08f);
        house.world.moveCharacter(capsule, d, 1.0f / 60.0f);
        house.world.fixedStep(1.0f / 60.0f);
        house.world.afterFixedStep();
    }
}
BENCHMARK(BM_CharacterMovePlusStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
