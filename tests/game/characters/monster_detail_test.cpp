// The sausage monster's detail levels: every part it draws switches with the distance, all the
// monsters draw the same meshes (one instanced draw per part for the lot), and a far one is cheap.
#include <gtest/gtest.h>

#include <set>

#include "content/character_models.h"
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

}  // namespace
