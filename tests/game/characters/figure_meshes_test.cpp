// Figures built alike draw the same meshes: every monster's catch cutscene has its own player's
// stand-in and hot dog, which must not each hold a copy of the shapes. The shared meshes go with
// the scene that holds them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/characters/character_models.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"

namespace {

std::vector<std::shared_ptr<const eng::Mesh>> meshesOf(eng::GameObject& go) {
    std::vector<std::shared_ptr<const eng::Mesh>> out;
    if (auto* r = go.getComponent<eng::MeshRenderer>()) out.push_back(r->mesh);
    for (auto& child : go.children())
        for (auto& m : meshesOf(*child)) out.push_back(m);
    return out;
}

TEST(FigureMeshes, FiguresBuiltAlikeShareTheirMeshesUntilTheSceneGoes) {
    eng::Engine engine;
    std::vector<eng::GameObject*> dummies, dogs;
    eng::GameObject* girl = nullptr;
    engine.scenes().registerScene("Test", [&](eng::SceneRecipe& r) {
        r.step("build", [&](eng::Scene& s) {
            for (const char* n : {"Dummy1", "Dummy2"}) dummies.push_back(&characters::playerDummy(s, nullptr, n));
            for (const char* n : {"Dog1", "Dog2"}) dogs.push_back(&characters::hotDog(s, nullptr, n));
            dogs.push_back(&characters::hotDog(s, nullptr, "Long", 2.0f));
            girl = &characters::girl(s, nullptr, "Girl", characters::singleMotion("Idle", eng::Motion::Idle));
        });
    });
    engine.scenes().registerScene("Empty", [](eng::SceneRecipe& r) { r.step("build", [](eng::Scene&) {}); });
    engine.scenes().loadSceneNow("Test");
    ASSERT_EQ(dummies.size(), 2u);
    ASSERT_NE(girl, nullptr);

    auto first = meshesOf(*dummies[0]);
    ASSERT_EQ(first.size(), 10u);  // body, face, two arms, hands, legs and shoes
    EXPECT_EQ(first, meshesOf(*dummies[1]));
    EXPECT_EQ(meshesOf(*dogs[0]), meshesOf(*dogs[1]));
    EXPECT_NE(meshesOf(*dogs[0]), meshesOf(*dogs[2])) << "a longer hot dog is its own mesh";
    EXPECT_GT(meshesOf(*dogs[2]).front()->bounds.extents().x, meshesOf(*dogs[0]).front()->bounds.extents().x);

    // The girl's head (pigtails, her own hair) is her own; her limbs are the same shapes.
    auto* girlFace = girl->find("Root/Body/Head/Face")->getComponent<eng::MeshRenderer>();
    auto* dummyFace = dummies[0]->find("Root/Body/Head/Face")->getComponent<eng::MeshRenderer>();
    EXPECT_NE(girlFace->mesh, dummyFace->mesh);
    EXPECT_GT(girlFace->mesh->vertexCount(), dummyFace->mesh->vertexCount());
    EXPECT_EQ(girl->find("Root/LeftLeg")->getComponent<eng::MeshRenderer>()->mesh,
              dummies[0]->find("Root/LeftLeg")->getComponent<eng::MeshRenderer>()->mesh);

    const std::vector<std::weak_ptr<const eng::Mesh>> held(first.begin(), first.end());
    first.clear();
    engine.scenes().loadSceneNow("Empty");
    for (auto& w : held) EXPECT_TRUE(w.expired()) << "a shared mesh outlives its scene";
}

}  // namespace
