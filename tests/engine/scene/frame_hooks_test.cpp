// The frame loop walks only the components whose type has the hook of the phase, in the order
// they were made; and a transform's change stamp moves whenever its world pose may have moved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/engine.h"

using namespace eng;

namespace {

std::vector<std::string> g_calls;

// No frame hook at all: only start is written down.
struct Quiet : Component {
    ENG_COMPONENT(Quiet)
public:
    void start() override { g_calls.push_back(gameObject().name() + ".start"); }
};
struct Updater : Component {
    ENG_COMPONENT(Updater)
public:
    void update() override { g_calls.push_back(gameObject().name() + ".update"); }
};
// Gets its update from its base and adds a late update.
struct LateToo : Updater {
    ENG_COMPONENT(LateToo)
public:
    void lateUpdate() override { g_calls.push_back(gameObject().name() + ".late"); }
};
// Overrides fixedUpdate where the name is not public.
struct PrivateFixed : Component {
    ENG_COMPONENT(PrivateFixed)
    void fixedUpdate() override { g_calls.push_back(gameObject().name() + ".fixed"); }
};
// Another member named update hides the hook: the engine cannot tell, so it calls update.
struct Overloaded : Component {
    ENG_COMPONENT(Overloaded)
public:
    void update(int) {}
};
// Makes an Updater on another object from its first update: it joins at the next frame.
struct Spawner : Component {
    ENG_COMPONENT(Spawner)
public:
    bool spawned = false;
    void update() override {
        g_calls.push_back("spawner.update");
        if (spawned) return;
        spawned = true;
        gameObject().scene().create("late").addComponent<Updater>();
    }
};

class FrameHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        Log::setEchoToStderr(false);
    }
    void load(std::function<void(Scene&)> build) {
        e.scenes().registerScene("A", [build](SceneRecipe& r) { r.step("o", build); });
        e.scenes().loadSceneNow("A");
    }
    Engine e;
};

}  // namespace

TEST_F(FrameHooksTest, EachTypeIsKnownByTheHooksItOverrides) {
    struct Case {
        const char* type;
        unsigned hooks, expected;
    };
    const Case cases[] = {
        {"none", Component::hooksOf<Quiet>(), 0u},
        {"update", Component::hooksOf<Updater>(), kHookUpdate},
        {"inherited update and its own late", Component::hooksOf<LateToo>(), kHookUpdate | kHookLateUpdate},
        {"private fixed update", Component::hooksOf<PrivateFixed>(), kHookFixedUpdate},
        {"another member of the name", Component::hooksOf<Overloaded>(), kHookUpdate},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hooks, c.expected) << c.type;
}

TEST_F(FrameHooksTest, PhasesCallTheirComponentsInTheOrderMadeAndLateComersJoinNextFrame) {
    load([](Scene& s) {
        s.create("a").addComponent<LateToo>();
        s.create("q").addComponent<Quiet>();
        s.create("s").addComponent<Spawner>();
        s.create("f").addComponent<PrivateFixed>();
        s.create("b").addComponent<Updater>();
    });
    e.runFrame(1.0f / 60);
    const std::vector<std::string> first = {"q.start", "a.update", "spawner.update", "b.update", "f.fixed", "a.late"};
    EXPECT_EQ(g_calls, first);
    for (auto& c : e.findIncludingInactive("q")->components())
        EXPECT_EQ(c->hooks(), 0u) << "added by its type, so the engine knows it has no hook";

    g_calls.clear();
    e.runFrame(1.0f / 60);
    const std::vector<std::string> second = {"a.update",    "spawner.update", "b.update",
                                             "late.update", "f.fixed",        "a.late"};
    EXPECT_EQ(g_calls, second);

    // A copy keeps its source's hooks and starts in the next frame; a disabled component is
    // skipped until enabled again.
    GameObject& copy = e.instantiate(*e.find("a"));
    copy.setName("c");
    EXPECT_EQ(copy.getComponent<LateToo>()->hooks(), kHookUpdate | kHookLateUpdate);
    e.find("b")->getComponent<Updater>()->setEnabled(false);
    g_calls.clear();
    e.runFrame(1.0f / 60);
    const std::vector<std::string> third = {"a.update", "spawner.update", "late.update", "c.update",
                                            "f.fixed",  "a.late",         "c.late"};
    EXPECT_EQ(g_calls, third);
    e.find("b")->getComponent<Updater>()->setEnabled(true);
    g_calls.clear();
    e.runFrame(1.0f / 60);
    const std::vector<std::string> fourth = {"a.update", "spawner.update", "b.update", "late.update",
                                             "c.update", "f.fixed",        "a.late",   "c.late"};
    EXPECT_EQ(g_calls, fourth);
}

TEST_F(FrameHooksTest, DestroyedComponentsLeaveEveryPhase) {
    load([](Scene& s) {
        s.create("a").addComponent<LateToo>();
        s.create("b").addComponent<Updater>();
    });
    e.runFrame(1.0f / 60);
    destroy(e.find("a"));
    e.runFrame(1.0f / 60);  // a still runs this frame, and goes at its end
    g_calls.clear();
    e.runFrame(1.0f / 60);
    EXPECT_EQ(g_calls, std::vector<std::string>{"b.update"});
}

TEST_F(FrameHooksTest, AComponentThatWakesInactiveStartsWhenItsObjectIsActivated) {
    load([](Scene& s) {
        GameObject& hidden = s.create("h");
        hidden.setActive(false);
        hidden.addComponent<Quiet>();
    });
    for (int i = 0; i < 3; ++i) e.runFrame(1.0f / 60);
    EXPECT_TRUE(g_calls.empty());
    e.findIncludingInactive("h")->setActive(true);
    e.runFrame(1.0f / 60);
    e.runFrame(1.0f / 60);
    EXPECT_EQ(g_calls, std::vector<std::string>{"h.start"});
}

namespace {
// From its start, activates two objects and makes a component.
struct Waker : Component {
    ENG_COMPONENT(Waker)
public:
    void start() override {
        g_calls.push_back("w.start");
        engine().findIncludingInactive("before")->setActive(true);
        engine().findIncludingInactive("after")->setActive(true);
        gameObject().scene().create("made").addComponent<Quiet>();
    }
};
}  // namespace

// Starts go in the order the components were made: one woken by an earlier start starts in the
// same frame when it was made after the waker, in the next when made before it or during the walk.
TEST_F(FrameHooksTest, ComponentsWokenByAStartStartAsTheOrderMadeHasThem) {
    load([](Scene& s) {
        GameObject& before = s.create("before");
        before.setActive(false);
        before.addComponent<Quiet>();
        s.create("w").addComponent<Waker>();
        GameObject& after = s.create("after");
        after.setActive(false);
        after.addComponent<Quiet>();
    });
    e.runFrame(1.0f / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"w.start", "after.start"}));
    g_calls.clear();
    e.runFrame(1.0f / 60);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"before.start", "made.start"}));
    g_calls.clear();
    e.runFrame(1.0f / 60);
    EXPECT_TRUE(g_calls.empty()) << "each starts once";
}

TEST_F(FrameHooksTest, AWorldStampMovesWithEveryChangeOnTheWayToTheRoot) {
    load([](Scene& s) {
        GameObject& root = s.create("root");
        GameObject& mid = s.create("mid", &root);
        s.create("leaf", &mid);
        s.create("other");
    });
    GameObject& root = *e.find("root");
    GameObject& mid = *e.find("mid");
    GameObject& leaf = *e.find("leaf");
    GameObject& other = *e.find("other");
    Transform& t = leaf.transform();
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool moves;
    };
    const Case cases[] = {
        {"reading the pose", [&] { (void)t.position(), (void)t.rotation(), (void)t.localToWorld(); }, false},
        {"another object moving",
         [&] {
             other.transform().setPosition({1, 2, 3});
         },
         false},
        {"its local position",
         [&] {
             t.setLocalPosition({0, 1, 0});
         },
         true},
        {"its world rotation",
         [&] {
             t.setRotation(Transform::fromEuler({0, 30, 0}));
         },
         true},
        {"its Euler angles",
         [&] {
             t.setLocalEulerAngles({10, 0, 0});
         },
         true},
        {"a turn",
         [&] {
             t.rotate({0, 5, 0});
         },
         true},
        {"a look",
         [&] {
             t.lookAt({5, 0, 5});
         },
         true},
        {"its scale",
         [&] {
             t.setLocalScale({2, 2, 2});
         },
         true},
        {"the grandparent's position",
         [&] {
             root.transform().setPosition({4, 0, 0});
         },
         true},
        {"the parent's scale",
         [&] {
             mid.transform().setLocalScale({3, 1, 1});
         },
         true},
        {"a new parent, the local pose kept", [&] { leaf.setParent(&other, false); }, true},
        {"the new parent turning",
         [&] {
             other.transform().setEulerAngles({0, 90, 0});
         },
         true},
        {"the old parent moving",
         [&] {
             mid.transform().setLocalPosition({0, 0, 9});
         },
         false},
    };
    for (const Case& c : cases) {
        const uint64_t before = t.worldStamp();
        c.apply();
        if (c.moves)
            EXPECT_GT(t.worldStamp(), before) << c.change;
        else
            EXPECT_EQ(t.worldStamp(), before) << c.change;
    }
}
