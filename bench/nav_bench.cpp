// Navigation costs in a house-sized scene: building its mesh (done once per level load) and a
// frame of 100 crowd agents walking between rooms.
#include <benchmark/benchmark.h>

#include <random>

#include "bench_house.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/engine.h"

namespace {

// Measures two navigation costs, each benchmark loading its own house scene through an engine. The
// recipe puts the house before the navigation mesh, because the mesh is built from what the scene
// holds. One benchmark rebuilds that mesh on each pass; the other steps 100 agents and redirects
// those that have arrived.
struct House {
    eng::Engine engine;
    House() {
        engine.scenes().registerScene("House", [](eng::SceneRecipe& r) {
            r.step("house", [](eng::Scene& s) { bench::buildHouse(s, false); });
            r.step("navigation", [](eng::Scene& s) { eng::NavMesh::buildFromScene(s); });
        });
        engine.scenes().loadSceneNow("House");
    }
};

void BM_NavMeshBuildHouse(benchmark::State& state) {
    House house;
    eng::Scene& scene = *house.engine.scenes().activeScene();
    int polys = 0;
    for (auto _ : state) {
        // Collecting the scene's geometry is inside the loop, so the time covers it as well as the
        // build.
        auto mesh = eng::NavMesh::build(eng::NavMesh::collect(scene), {});
        polys = mesh ? mesh->polygonCount() : 0;
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_NavMeshBuildHouse)->Unit(benchmark::kMillisecond);

void BM_Crowd100AgentsPerFrame(benchmark::State& state) {
    House house;
    eng::Scene& scene = *house.engine.scenes().activeScene();
    eng::NavMesh* nav = eng::NavMesh::current();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(1.0f, 29.0f), z(1.0f, 19.0f);
    auto somewhere = [&] {
        glm::vec3 p;
        // Draws again until samplePosition accepts a point, so it returns only if the mesh can be
        // reached from somewhere in the range.
        while (!nav->samplePosition({x(rng), 0, z(rng)}, 0.5f, p)) {
        }
        return p;
    };
    std::vector<eng::NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        auto& go = scene.create("Agent");
        go.transform().setPosition(somewhere());
        auto& a = go.addComponent<eng::NavMeshAgent>();
        a.radius = 0.4f;
        a.setDestination(somewhere());
        agents.push_back(&a);
    }
    auto* navigation = eng::NavigationSystem::find();
    long arrivals = 0;
    for (auto _ : state) {
        navigation->step(1.0f / 60.0f);
        // Checking and redirecting agents is kept out of the timing, which leaves step alone.
        state.PauseTiming();
        for (auto* a : agents)
            if (a->hasArrived()) {
                ++arrivals;
                // Without a new destination the crowd would gradually come to rest and later
                // passes would time idle agents.
                a->setDestination(somewhere());
            }
        state.ResumeTiming();
    }
    // A total over all passes, so it grows with the iteration count.
    state.counters["arrivals"] = double(arrivals);
}
BENCHMARK(BM_Crowd100AgentsPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
