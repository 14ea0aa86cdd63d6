// The state dump's objects: "active" means active in the hierarchy, so what sits under a hidden
// parent reads as hidden, whatever its own flag says.
#include "app/state_dump.h"

#include <gtest/gtest.h>

#include "engine/scene/engine.h"

namespace {

TEST(StateDump, AnObjectIsActiveOnlyWhenItAndEveryParentAre) {
    eng::Engine engine;
    engine.scenes().registerScene("S", [](eng::SceneRecipe& r) {
        r.step("objects", [](eng::Scene& s) {
            auto& hidden = s.create("HiddenPanel");
            s.create("Button", &hidden);
            hidden.setActive(false);
            auto& shown = s.create("ShownPanel");
            s.create("Button", &shown);
            s.create("Off", &shown).setActive(false);
        });
    });
    engine.scenes().loadSceneNow("S");
    const nlohmann::json objects = app::buildStateDump(engine)["objects"];
    struct Case {
        const char* path;
        bool active;
    };
    for (const Case c : {Case{"HiddenPanel", false}, Case{"HiddenPanel/Button", false}, Case{"ShownPanel", true},
                         Case{"ShownPanel/Button", true}, Case{"ShownPanel/Off", false}}) {
        ASSERT_TRUE(objects.contains(c.path)) << c.path;
        EXPECT_EQ(objects[c.path]["active"], c.active) << c.path;
    }
}

}  // namespace
