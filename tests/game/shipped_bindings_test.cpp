// Every button of every shipped scene is bound to an operation its target has: each registered
// scene is built with all of its steps and its buttons, shown or hidden, are checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game_scenes.h"
#include "engine/controls/player_controls.h"
#include "engine/input/input_system.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "tests/game/game_test_support.h"

namespace {

// The program's services, as the app adds them, without a window.
class ShippedSceneWorld : public GameWorld {
public:
    ShippedSceneWorld() {
        engine.addSubsystem<eng::InputSystem>();
        engine.addSubsystem<eng::UiSystem>();
        engine.addSubsystem<eng::PhysicsWorld>();
        engine.addSubsystem<eng::NavigationSystem>();
        eng::installPlayerControls(engine);
        registerGameScenes(engine.scenes());
    }
};

std::vector<std::string> shippedSceneNames() {
    ShippedSceneWorld w;
    return w.engine.scenes().sceneNames();
}

TEST(ShippedBindings, EveryButtonOfEverySceneReachesAnOperationOfItsTarget) {
    const std::vector<std::string> names = shippedSceneNames();
    ASSERT_FALSE(names.empty());
    int bound = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE("scene " + name);
        ShippedSceneWorld w;
        w.load(name);
        ASSERT_EQ(w.sceneName(), name);
        for (eng::Button* b : w.engine.findObjectsOfType<eng::Button>(true)) {
            if (b->binding().empty()) continue;  // a button that only has listeners
            ++bound;
            const std::string where = b->gameObject().path() + " (" + b->binding() + ")";
            eng::Component* target = b->target();
            ASSERT_NE(target, nullptr) << where << ": its target is gone";
            EXPECT_TRUE(target->hasOperation(b->operation())) << where;
        }
    }
    EXPECT_GT(bound, 20) << "the menus alone have more bound buttons than this";
}

}  // namespace
