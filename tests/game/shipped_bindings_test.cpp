// Every button of every shipped scene is bound to an operation its target has: each registered
// scene is built with all of its steps and its buttons, shown or hidden, are checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "tests/support/program_world.h"

namespace {

std::vector<std::string> shippedSceneNames() {
    ProgramWorld w;
    return w.engine.scenes().sceneNames();
}

TEST(ShippedBindings, EveryButtonOfEverySceneReachesAnOperationOfItsTarget) {
    const std::vector<std::string> names = shippedSceneNames();
    ASSERT_FALSE(names.empty());
    int bound = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE("scene " + name);
        ProgramWorld w;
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
