// The sausage monster's detail levels: every part it draws switches with the distance, all the
// monsters draw the same meshes (one instanced draw per part for the lot), and a far one is cheap.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/characters/character_models.h"
#include "engine/render/detail_levels.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"

namespace {

void collectRenderers(eng::GameObject& go, std::vector<eng::MeshRenderer*>& out) {
    if (auto* r = go.getComponent<eng::MeshRenderer>()) out.push_back(r);
    for (auto& child : go.children()) collectRenderers(*child, out);
}

TEST(MonsterDetail, EveryPartSwitchesAndAllMonstersShareTheirMeshes) {
    eng::Engine engine;
    eng::GameObject *big = nullptr, *little = nullptr;
    engine.scenes().registerScene("Test", [&](eng::SceneRecipe& r) {
        r.step("build", [&](eng::Scene& s) {
            big = &characters::sausageMonster(s, nullptr, "Sausage1");
            little = &characters::sausageMonster(s, nullptr, "LittleSausage", 0.7f);
        });
    });
    engine.scenes().loadSceneNow("Test");
    ASSERT_TRUE(big && little);

    std::vector<const eng::Mesh*> meshesOf[2];
    for (int i = 0; i < 2; ++i) {
        eng::GameObject& m = i == 0 ? *big : *little;
        auto* lod = m.getComponent<eng::DetailLevels>();
        ASSERT_NE(lod, nullptr);
        std::vector<eng::MeshRenderer*> drawn;
        collectRenderers(m, drawn);
        std::set<const eng::MeshRenderer*> switched;
        size_t detailed = 0, coarse = 0;
        for (const auto& p : lod->parts()) {
            switched.insert(p.renderer.get());
            detailed += p.detailed->triangleCount();
            coarse += p.coarse->triangleCount();
            meshesOf[i].push_back(p.detailed.get());
            meshesOf[i].push_back(p.coarse.get());
        }
        for (const eng::MeshRenderer* r : drawn)
            EXPECT_TRUE(switched.count(r)) << r->gameObject().name() << " is drawn at full detail at any distance";
        EXPECT_EQ(switched.size(), drawn.size());
        EXPECT_LT(coarse * 2, detailed) << "a far monster costs at most half a near one";
    }
    EXPECT_EQ(meshesOf[0], meshesOf[1]) << "the little monster is the same meshes, scaled";
}

// From afar every part that casts a shadow casts a coarse stand-in that covers the part (its box
// holds the coarse mesh's, and lies within the bounds the renderer culls the shadow by), for a
// fraction of the triangles.
TEST(MonsterDetail, FarShadowsAreCoarseStandInsCoveringTheirParts) {
    eng::Engine engine;
    eng::GameObject* monster = nullptr;
    engine.scenes().registerScene("Test", [&](eng::SceneRecipe& r) {
        r.step("build", [&](eng::Scene& s) { monster = &characters::sausageMonster(s, nullptr, "Sausage1"); });
    });
    engine.scenes().loadSceneNow("Test");
    ASSERT_TRUE(monster);
    auto* lod = monster->getComponent<eng::DetailLevels>();
    ASSERT_NE(lod, nullptr);
    size_t coarseCast = 0, standInCast = 0;
    std::set<std::string> standing;
    for (const auto& p : lod->parts()) {
        const std::string name = p.renderer->gameObject().name();
        if (!p.farShadow) {
            EXPECT_EQ(p.farShadowMesh, nullptr) << name << " casts nothing from afar";
            continue;
        }
        ASSERT_NE(p.farShadowMesh, nullptr) << name << " casts its coarse mesh from afar";
        standing.insert(name);
        const eng::Bounds &part = p.coarse->bounds, &standIn = p.farShadowMesh->bounds;
        for (int a = 0; a < 3; ++a) {
            EXPECT_LE(standIn.min[a], part.min[a] + 1e-4f) << name << " axis " << a;
            EXPECT_GE(standIn.max[a], part.max[a] - 1e-4f) << name << " axis " << a;
        }
        EXPECT_LE(glm::length(standIn.center() - part.center()) + standIn.radius(), part.radius() + 1e-4f) << name;
        coarseCast += p.coarse->triangleCount();
        standInCast += p.farShadowMesh->triangleCount();
    }
    EXPECT_EQ(standing, (std::set<std::string>{"Body", "LeftArm", "RightArm", "LeftLeg", "RightLeg"}));
    EXPECT_LT(standInCast * 5, coarseCast * 3) << "stand-ins at most three fifths of the coarse casters' triangles";

    // Switched on and off with the far level.
    lod->apply(eng::DetailLevels::Level::Far);
    auto* body = monster->find("Root/Body")->getComponent<eng::MeshRenderer>();
    EXPECT_EQ(body->shadowMesh, lod->parts().front().farShadowMesh);
    lod->apply(eng::DetailLevels::Level::Near);
    EXPECT_EQ(body->shadowMesh, nullptr);
    EXPECT_EQ(body->mesh, lod->parts().front().detailed);
}

}  // namespace
