/*
 * Loads a floor and the caller's walls as one scene, bakes a navigation mesh over them and hands
 * tests the mesh, a frame stepper and a path length. load() has to come before mesh(), because the
 * mesh is built by the scene's second loading step.
 */
#pragma once
// A room for navigation tests: a 20 × 20 floor at y = 0, optional walls, and a navigation mesh
// built by the scene's loading steps as content does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/engine.h"

namespace nav_test {

class NavScene : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::NavMeshSettings settings;

    eng::Scene& load(std::function<void(eng::Scene&)> build, const std::string& name = "Room") {
        eng::NavMeshSettings s = settings;
        // The recipe holds copies of the callback and the settings, so it does not lean on
        // load()'s locals; changing settings later only affects the next load().
        engine.scenes().registerScene(name, [build, s](eng::SceneRecipe& r) {
            r.step("objects", [build](eng::Scene& sc) {
                box(sc, "Floor", {0, -0.5f, 0}, {20, 1, 20});
                build(sc);
            });
            // Must follow the objects step: the mesh is built from what the scene holds by then.
            r.step("navigation", [s](eng::Scene& sc) { eng::NavMesh::buildFromScene(sc, s); });
        });
        engine.scenes().loadSceneNow(name);
        return *engine.scenes().activeScene();
    }
    static eng::GameObject& box(eng::Scene& s, const std::string& name, glm::vec3 pos, glm::vec3 size) {
        eng::GameObject& go = s.create(name);
        go.transform().setPosition(pos);
        go.addComponent<eng::BoxCollider>().size = size;
        return go;
    }
    // A wall across x = 0 from z = -6 to z = 6, 3 high.
    static eng::GameObject& wall(eng::Scene& s) { return box(s, "Wall", {0, 1.5f, 0}, {0.4f, 3, 12}); }
    eng::NavMesh& mesh() {
        eng::NavMesh* m = eng::NavMesh::current();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(1.0f / 60.0f);
    }
};

// Adds up the straight legs between corners, so an empty or one-point path measures 0; legs of 3
// and 4 give 7.
inline float pathLength(const std::vector<glm::vec3>& p) {
    float d = 0;
    for (size_t i = 1; i < p.size(); ++i) d += glm::length(p[i] - p[i - 1]);
    return d;
}

}  // namespace nav_test
