#pragma once
// Builds a one-step scene named "Test" and makes it current, for tests that drive frames by hand.
#include <functional>

#include "engine/scene/engine.h"

namespace eng::test {

inline void loadTestScene(Engine& e, std::function<void(Scene&)> build) {
    e.scenes().registerScene("Test", [build](SceneRecipe& r) { r.step("build", build); });
    e.scenes().loadSceneNow("Test");
}

}  // namespace eng::test
