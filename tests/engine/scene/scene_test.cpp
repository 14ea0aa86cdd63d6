/*
 * Runs a real Engine frame by frame and checks how scenes, objects and components live: the order
 * of hooks, scene changes, deferred destruction, activation, parenting, lookup, copying and named
 * operations. A typical test registers a recipe under a name, loads it with loadSceneNow, fetches
 * objects by name and then steps the engine with frame(). Recorder components append their hook
 * calls to the global g_calls, and countOf and indexOf turn that list into questions of how often
 * and in which order. The list outlives each engine, so SetUp empties it before a test body runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/engine.h"

using namespace eng;

namespace {

// Entries stand in the order the hooks ran, so comparing two positions compares two moments. It is
// global so that components can write to it without knowing the fixture.
std::vector<std::string> g_calls;

// Records its lifecycle calls as "<name>.<hook>".
class Recorder : public Component {
    ENG_COMPONENT(Recorder)
public:
    explicit Recorder(std::string n = "r") : name(std::move(n)) {}
    std::string name;
    void awake() override { g_calls.push_back(name + ".awake"); }
    void onEnable() override { g_calls.push_back(name + ".enable"); }
    void start() override { g_calls.push_back(name + ".start"); }
    void update() override { g_calls.push_back(name + ".update"); }
    void onDisable() override { g_calls.push_back(name + ".disable"); }
    void onDestroy() override { g_calls.push_back(name + ".destroy"); }
};

int countOf(const std::string& entry) {
    int n = 0;
    // The comparison yields 0 or 1, so adding it counts the exact matches.
    for (auto& c : g_calls) n += c == entry;
    return n;
}
// Gives the position of the first match only. An entry that is absent gives SIZE_MAX, which sorts
// after any real position, so a test that needs the entry to exist must check that separately.
size_t indexOf(const std::string& entry) {
    for (size_t i = 0; i < g_calls.size(); ++i)
        if (g_calls[i] == entry) return i;
    return SIZE_MAX;
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture's engine is already built at this point, and entries left by an earlier test
        // would otherwise falsify the counts.
        g_calls.clear();
        Log::setEchoToStderr(false);
    }
    // The step is a fixed 1/60 s and does not come from a real clock, so a test runs the same way
    // on a slow machine.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) e.runFrame(1.0f / 60.0f);
    }
    // As a member of the fixture the engine is made anew for each test, so registered scenes do
    // not carry over.
    Engine e;
};

}  // namespace

TEST_F(SceneTest, EveryComponentOfALoadedSceneIsCreatedBeforeAnyStarts) {
    e.scenes().registerScene("A", [](SceneRecipe& r) {
        r.step("objects", [](Scene& s) {
            s.create("one").addComponent<Recorder>("a");
            GameObject& two = s.create("two");
            two.addComponent<Recorder>("b");
            s.create("child", &two).addComponent<Recorder>("c");
        });
    });
    e.scenes().loadSceneNow("A");
    EXPECT_EQ(countOf("a.start"), 0) << "nothing starts before the first frame";
    frame();
    // The latest awake is compared with the earliest start, which covers all pairs of the three
    // components at once. A missing awake makes lastAwake SIZE_MAX and fails the comparison.
    size_t lastAwake = std::max({indexOf("a.awake"), indexOf("b.awake"), indexOf("c.awake")});
    size_t firstStart = std::min({indexOf("a.start"), indexOf("b.start"), indexOf("c.start")});
    // If nothing had started, firstStart would be SIZE_MAX and the comparison below would pass
    // without proving anything.
    ASSERT_NE(firstStart, SIZE_MAX);
    EXPECT_LT(lastAwake, firstStart);
    EXPECT_LT(indexOf("a.awake"), indexOf("a.enable"));
    EXPECT_LT(indexOf("c.start"), indexOf("c.update"));
    frame();
    EXPECT_EQ(countOf("a.start"), 1) << "start runs once";
    // The first frame runs start and then update, so two frames give two updates and one start.
    EXPECT_EQ(countOf("a.update"), 2);
}

namespace {
// Changes scene from inside an update and keeps going.
class Changer : public Component {
    ENG_COMPONENT(Changer)
public:
    bool ranAfterCall = false;
    std::string sceneDuringHandler;
    void update() override {
        // loadScene only notes the request and returns here, which is why this handler can finish
        // on an object of the scene that is about to go.
        engine().scenes().loadScene("B");
        ranAfterCall = true;
        sceneDuringHandler = engine().scenes().activeSceneName();
        g_calls.push_back("changer.after");
    }
};
}  // namespace

TEST_F(SceneTest, SceneChangeTakesEffectAfterTheFramesHandlersReturn) {
    // A Ref and not a raw pointer, because the test asks about the component after its scene has
    // been destroyed.
    Ref<Changer> changer;
    e.scenes().registerScene("A", [&](SceneRecipe& r) {
        r.step("o", [&](Scene& s) {
            changer = &s.create("changer").addComponent<Changer>();
            s.create("later").addComponent<Recorder>("a");
        });
    });
    e.scenes().registerScene(
        "B", [](SceneRecipe& r) { r.step("o", [](Scene& s) { s.create("b").addComponent<Recorder>("b"); }); });
    e.scenes().loadSceneNow("A");
    // One frame covers the whole change: the updates of A run, then A is destroyed, then B is
    // created and wakes. B's start is left for the following frame.
    frame();
    EXPECT_EQ(e.scenes().activeSceneName(), "B");
    EXPECT_FALSE(changer) << "the old scene's objects are destroyed";
    EXPECT_EQ(countOf("a.update"), 1) << "the rest of the frame still ran in the old scene";
    EXPECT_LT(indexOf("changer.after"), indexOf("a.destroy"));
    EXPECT_LT(indexOf("a.destroy"), indexOf("b.awake"));
    EXPECT_EQ(countOf("b.start"), 0) << "the new scene starts on the next frame";
    frame();
    EXPECT_EQ(countOf("b.start"), 1);
}

TEST_F(SceneTest, HandlesReadAbsentOnceTheTargetIsDestroyed) {
    e.scenes().registerScene("A", [](SceneRecipe& r) { r.step("o", [](Scene& s) { s.create("x"); }); });
    e.scenes().loadSceneNow("A");
    GameObject* x = e.find("x");
    ASSERT_NE(x, nullptr);
    // Both handles are taken while the object is alive, one to the object and one to a component,
    // to show that the component's handle empties along with its owner.
    GameObjectRef ref(x);
    Ref<Recorder> comp(&x->addComponent<Recorder>("x"));
    // The call only marks the object. It stays readable until the end of the frame, so code still
    // running in that frame does not lose it midway.
    destroy(x);
    EXPECT_TRUE(ref) << "destruction happens at the end of the frame";
    frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(countOf("x.destroy"), 1);
    EXPECT_EQ(e.find("x"), nullptr);
}

namespace {
// The pattern the game's single instances follow.
struct Single : Component {
    // The handle is static and so outlives scenes and engines. Being a Ref, it reads as absent
    // once its target is destroyed, and a later instance can then claim the place.
    static inline Ref<Single> instance;
    void awake() override {
        if (instance) {
            // The duplicate must return without reaching the lines below, or it would replace the
            // first instance and make itself persistent too.
            destroy(&gameObject());
            return;
        }
        instance = this;
        engine().scenes().dontDestroyOnLoad(gameObject());
    }
};
}  // namespace

TEST_F(SceneTest, PersistentObjectsSurviveEveryLoadAndSingletonsDetectTheirPredecessor) {
    // Static state is not reset by a new engine, so the test clears the handle before use and
    // again at its end.
    Single::instance = nullptr;
    auto builder = [](SceneRecipe& r) { r.step("o", [](Scene& s) { s.create("manager").addComponent<Single>(); }); };
    e.scenes().registerScene("First", builder);
    e.scenes().registerScene("Again", builder);
    e.scenes().loadSceneNow("First");
    Single* first = Single::instance.get();
    ASSERT_NE(first, nullptr);
    e.scenes().loadScene("Again");
    // The first frame carries out the scene change, in which the second manager wakes and asks for
    // its own destruction. The second frame leaves time for that deferred destruction to happen.
    frame(2);
    EXPECT_EQ(Single::instance.get(), first);
    EXPECT_EQ(e.findObjectsOfType<Single>().size(), 1u) << "the duplicate destroyed itself";
    // dontDestroyOnLoad moves the object into a scene of its own, which is why replacing the
    // loaded scene does not take it along.
    EXPECT_EQ(first->gameObject().scene().name(), "DontDestroyOnLoad");
    Single::instance = nullptr;
}

TEST_F(SceneTest, AsyncLoadReportsProgressUpToPointNineThenReplacesTheScene) {
    e.scenes().registerScene("Loading", [](SceneRecipe& r) { r.step("o", [](Scene& s) { s.create("bar"); }); });
    e.scenes().registerScene("Level", [](SceneRecipe& r) {
        // The index is captured by value because the step runs later, when the loop variable no
        // longer exists.
        for (int i = 0; i < 4; ++i)
            r.step("part", [i](Scene& s) { s.create("part" + std::to_string(i)).addComponent<Recorder>("p"); });
    });
    e.scenes().loadSceneNow("Loading");
    auto load = e.scenes().loadSceneAsync("Level");
    std::vector<float> seen;
    // The limit of ten frames turns a load that never finishes into a failed assertion below
    // instead of an endless loop.
    for (int i = 0; i < 10 && !load->isDone; ++i) {
        frame();
        // The frame just run may have finished the load. Progress and the old scene's name are
        // checked only while it is still pending.
        if (!load->isDone) {
            seen.push_back(load->progress);
            EXPECT_EQ(e.scenes().activeSceneName(), "Loading");
            EXPECT_EQ(countOf("p.awake"), 0) << "the scene being built is not live yet";
        }
    }
    ASSERT_TRUE(load->isDone);
    EXPECT_EQ(e.scenes().activeSceneName(), "Level");
    ASSERT_GE(seen.size(), 3u) << "the build spreads over several frames";
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    // Progress stops at 0.9 while the built scene waits to be swapped in, so 0.9 is the last value
    // seen before isDone.
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_EQ(countOf("p.awake"), 4);
}

TEST_F(SceneTest, DeactivationDisablesTheSubtreeAndReactivationEnablesItAgain) {
    e.scenes().registerScene("A", [](SceneRecipe& r) {
        r.step("o", [](Scene& s) {
            GameObject& p = s.create("parent");
            s.create("kid", &p).addComponent<Recorder>("k");
        });
    });
    e.scenes().loadSceneNow("A");
    frame();
    GameObject* parent = e.find("parent");
    // The disable hook runs inside this call, since it is counted before another frame has run. It
    // reaches the child although only the parent was switched off.
    parent->setActive(false);
    EXPECT_EQ(countOf("k.disable"), 1);
    EXPECT_EQ(e.find("kid"), nullptr) << "inactive objects are not found by name";
    EXPECT_NE(e.findIncludingInactive("kid"), nullptr);
    frame();
    EXPECT_EQ(countOf("k.update"), 1) << "no updates while inactive";
    parent->setActive(true);
    // One enable comes from the load and one from the reactivation, while awake stays at one
    // because it belongs to the component's first activation.
    EXPECT_EQ(countOf("k.enable"), 2);
    EXPECT_EQ(countOf("k.awake"), 1);
}

TEST_F(SceneTest, ObjectsCreatedInactiveWakeOnlyWhenActivated) {
    e.scenes().registerScene("A", [](SceneRecipe& r) {
        r.step("o", [](Scene& s) {
            GameObject& p = s.create("hidden");
            // The object is switched off before the component is added, so the component never
            // sees an active owner while the scene is built.
            p.setActive(false);
            p.addComponent<Recorder>("h");
        });
    });
    e.scenes().loadSceneNow("A");
    frame();
    EXPECT_EQ(countOf("h.awake"), 0);
    e.findIncludingInactive("hidden")->setActive(true);
    // Awake runs within setActive itself, but start still waits for the next frame.
    EXPECT_EQ(countOf("h.awake"), 1);
    frame();
    EXPECT_EQ(countOf("h.start"), 1);
}

// A world matrix read once and kept follows every change on the way to the root: after each
// change the child's (and its parent's) world matrix is the product of the local ones, read fresh.
TEST_F(SceneTest, WorldMatricesFollowEveryChangeUpTheChain) {
    e.scenes().registerScene("A", [](SceneRecipe& r) {
        r.step("o", [](Scene& s) {
            GameObject& g = s.create("g");
            GameObject& p = s.create("p", &g);
            s.create("c", &p);
            s.create("other");
        });
    });
    e.scenes().loadSceneNow("A");
    GameObject& g = *e.find("g");
    GameObject& p = *e.find("p");
    GameObject& c = *e.find("c");
    GameObject& other = *e.find("other");
    // The other parent stands away from the origin, so moving the child under it with its local
    // pose kept really changes the child's world matrix.
    other.transform().setPosition({0, 5, 0});
    // Worked out from the root down, as the transform itself multiplies.
    std::function<glm::mat4(const GameObject&)> fresh = [&](const GameObject& o) {
        // Recurses to the root and multiplies on the way back: for c under p under g the result is
        // g * p * c, each a local matrix, with nothing remembered from earlier reads.
        return o.parent() ? fresh(*o.parent()) * o.transform().localMatrix() : o.transform().localMatrix();
    };
    auto freshPosition = [&](const GameObject& o) {
        // This dereferences the parent, so it may be called only for an object that has one. That
        // holds for c after each change in the table.
        return glm::vec3(fresh(*o.parent()) * glm::vec4(o.transform().localPosition(), 1.0f));
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on each other, each starting from the state the previous one left, so
    // their order is part of the test. The first entry does nothing, so that the matrices have
    // been read once before anything moves.
    const Change changes[] = {
        {"nothing", [] {}},
        {"the grandparent moves",
         [&] {
             g.transform().setPosition({3, 0, 0});
         }},
        {"the parent turns",
         [&] {
             p.transform().setLocalEulerAngles({0, 90, 0});
         }},
        {"the child grows",
         [&] {
             c.transform().setLocalScale({2, 2, 2});
         }},
        {"the grandparent is scaled",
         [&] {
             g.transform().setLocalScale({1, 3, 1});
         }},
        {"the child moves to another parent", [&] { c.setParent(&other, false); }},
        {"its new parent turns",
         [&] {
             other.transform().rotate({0, 0, 45});
         }},
        {"the old parent moves (no longer its)",
         [&] {
             p.transform().setLocalPosition({9, 9, 9});
         }},
        {"the child comes back", [&] { c.setParent(&p, true); }},
        {"the parent goes to the root", [&] { p.setParent(nullptr, false); }},
    };
    for (const Change& ch : changes) {
        ch.apply();
        // Exact equality of floats works only while both sides multiply in the same order.
        // Grouping the product differently would change the rounding and fail here.
        EXPECT_EQ(c.transform().localToWorld(), fresh(c)) << ch.what;
        EXPECT_EQ(p.transform().localToWorld(), fresh(p)) << ch.what;
        EXPECT_EQ(c.transform().position(), freshPosition(c)) << ch.what;
    }
}

TEST_F(SceneTest, SetParentKeepsWorldOrLocalPoseAsAsked) {
    e.scenes().registerScene("A", [](SceneRecipe& r) {
        r.step("o", [](Scene& s) {
            s.create("p");
            s.create("c");
        });
    });
    e.scenes().loadSceneNow("A");
    GameObject* p = e.find("p");
    GameObject* c = e.find("c");
    // The parent is moved and turned first, so that keeping the world pose forces a different
    // local one. Seen from the parent the child is off by (-9, 2, 3) before the turn is even
    // undone.
    p->transform().setPosition({10, 0, 0});
    p->transform().setEulerAngles({0, 90, 0});
    c->transform().setPosition({1, 2, 3});
    c->setParent(p, true);
    glm::vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 1, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    EXPECT_NEAR(w.z, 3, 1e-4);
    EXPECT_EQ(c->path(), "p/c");
    // Taken before the parent is removed. With false the same numbers stay as the local pose, and
    // at the root local and world are equal, so the child lands at that position in the world.
    glm::vec3 localUnderP = c->transform().localPosition();
    c->setParent(nullptr, false);
    EXPECT_NEAR(glm::length(c->transform().localPosition() - localUnderP), 0, 1e-5) << "local pose kept";
    EXPECT_NEAR(glm::length(c->transform().position() - localUnderP), 0, 1e-5) << "so the world pose moved";
}

TEST_F(SceneTest, FindsByNameTagTypeAndPath) {
    e.scenes().registerScene("A", [](SceneRecipe& r) {
        r.step("o", [](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            GameObject& panel = s.create("PausePanel", &canvas);
            panel.setTag("Enemy");
            panel.addComponent<Recorder>("x");
        });
    });
    e.scenes().loadSceneNow("A");
    // Checked first because the comparisons below would also hold if both lookups returned null.
    EXPECT_NE(e.find("PausePanel"), nullptr);
    EXPECT_EQ(e.findPath("Canvas/PausePanel"), e.find("PausePanel"));
    EXPECT_EQ(e.findWithTag("Enemy"), e.find("PausePanel"));
    EXPECT_NE(e.findObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(e.findWithTag("Player"), nullptr);
    EXPECT_EQ(Layers::nameToLayer("Default"), 0);
    // A miss has to be -1, because 0 is a real layer, "Default".
    EXPECT_EQ(Layers::nameToLayer("NoSuchLayer"), -1);
}

TEST_F(SceneTest, InstantiateCopiesTheTreeAndItsCopyableComponents) {
    e.scenes().registerScene("A", [](SceneRecipe& r) {
        r.step("o", [](Scene& s) {
            GameObject& m = s.create("Monster");
            m.setTag("Enemy");
            m.transform().setLocalPosition({1, 2, 3});
            m.addComponent<Recorder>("m");
            s.create("Head", &m).addComponent<Recorder>("h");
        });
    });
    e.scenes().loadSceneNow("A");
    // The load has already logged the original's awake calls. Emptying the list leaves only those
    // of the copy to be counted.
    g_calls.clear();
    GameObject& copy = e.instantiate(*e.find("Monster"));
    EXPECT_EQ(copy.tag(), "Enemy");
    EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1, 2, 3));
    ASSERT_NE(copy.find("Head"), nullptr);
    EXPECT_NE(copy.find("Head")->getComponent<Recorder>(), nullptr);
    EXPECT_NE(copy.getComponent<Recorder>(), e.find("Monster")->getComponent<Recorder>());
    // The entry reads "m.awake" because the copied Recorder carries its name over, which shows
    // that field values are copied and not only the component types.
    EXPECT_EQ(countOf("m.awake"), 1);
    EXPECT_EQ(countOf("h.awake"), 1);
}

namespace {
class Thrower : public Component {
    ENG_COMPONENT(Thrower)
public:
    int updates = 0;
    void update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};
}  // namespace

TEST_F(SceneTest, AnExceptionInAHandlerIsLoggedAndTheFrameGoesOn) {
    e.scenes().registerScene("A", [](SceneRecipe& r) {
        r.step("o", [](Scene& s) {
            s.create("t").addComponent<Thrower>();
            s.create("r").addComponent<Recorder>("r");
        });
    });
    e.scenes().loadSceneNow("A");
    // The log is emptied so that the search below can only find messages from these two frames.
    Log::clear();
    EXPECT_NO_THROW(frame(2));
    // The Recorder is created after the Thrower and still gets both updates, so the exception ends
    // neither the rest of its frame nor the next one.
    EXPECT_EQ(countOf("r.update"), 2);
    EXPECT_TRUE(Log::contains("Exception in Thrower.Update: boom"));
}

TEST_F(SceneTest, ButtonsReachOperationsByName) {
    struct Menu : Component {
        int played = 0, level = -1;
        void PlayBtn() { ++played; }
        void ChangeLevel(int l) { level = l; }
        // C++ cannot look up a method by its name at run time, so a string reaches a method only
        // through the table filled here. Methods with and without an argument are bound the same
        // way.
        void bindOperations() override {
            bind("PlayBtn", &Menu::PlayBtn);
            bind("ChangeLevel", &Menu::ChangeLevel);
        }
    };
    e.scenes().registerScene("A",
                             [](SceneRecipe& r) { r.step("o", [](Scene& s) { s.create("m").addComponent<Menu>(); }); });
    e.scenes().loadSceneNow("A");
    Menu* m = e.findObjectOfType<Menu>();
    EXPECT_TRUE(m->callOperation("PlayBtn"));
    EXPECT_TRUE(m->callOperation("ChangeLevel", OpArg::of(3)));
    // An unknown name is reported by the return value and changes nothing, as the two checks below
    // confirm.
    EXPECT_FALSE(m->callOperation("Missing"));
    EXPECT_EQ(m->played, 1);
    EXPECT_EQ(m->level, 3);
}
