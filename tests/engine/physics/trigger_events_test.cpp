/*
 * Moves, overlaps and removes colliders, then checks which trigger and collision events arrive,
 * how often and in what order. record() makes an object's events appear as text in the fixture's
 * shared list, for instance "Volume enter A", and count(), first() and last() query that list. A
 * test therefore loads a scene, steps it and reads the list, clearing it when only later events
 * matter. The list belongs to the fixture and not to the scene, so it can still be read after
 * objects are destroyed or the scene is replaced.
 */
#include <algorithm>

#include "physics_test_scene.h"

namespace physics_test {
namespace {

using eng::GameObject;
using eng::Scene;

// The volume reaches 1 unit from its centre and a ball 0.5, so they touch while the ball's x is
// between -1.5 and 1.5. A, starting at -3 with speed 5, is inside from 0.3 s to 0.9 s, and B from
// 0.7 s to 1.3 s. That gives the order A in, B in, A out, B out.
TEST_F(PhysicsScene, BodiesPassingThroughAVolumeGetEnterStaysThenExitInOrder) {
    GameObject* volume = nullptr;
    load([&](Scene& s) {
        volume = &box(s, "Volume", {0, 0, 0}, {2, 2, 2}, true);
        record(*volume);
        // Same speed, the second one 2 units behind.
        record(ball(s, "A", {-3, 0, 0}, {5, 0, 0}, false));
        record(ball(s, "B", {-5, 0, 0.3f}, {5, 0, 0}, false));
    });
    frames(120);  // 2 s: both are through and out

    for (std::string b : {"A", "B"}) {
        SCOPED_TRACE(b);
        // These two are assertions because the order checks below mean something only when both
        // events exist.
        ASSERT_EQ(count("Volume enter " + b), 1u);
        ASSERT_EQ(count("Volume exit " + b), 1u);
        // The body gets the mirror events with the volume.
        EXPECT_EQ(count(b + " enter Volume"), 1u);
        EXPECT_EQ(count(b + " exit Volume"), 1u);
        const int enter = first("Volume enter " + b), exit = first("Volume exit " + b);
        EXPECT_LT(enter, first("Volume stay " + b));
        EXPECT_LT(last("Volume stay " + b), exit);
        // Inside for (2 + 1) units at 5 units/s: 0.6 s, one stay per fixed step.
        const double steps = 0.6 / engine.time().fixedDeltaTime;
        // At 60 steps a second this is 36 stays; the margin of 2 covers the steps in which the
        // ball crosses the border.
        EXPECT_NEAR(double(count("Volume stay " + b)), steps, 2.0);
    }
    EXPECT_LT(first("Volume enter A"), first("Volume enter B"));
    EXPECT_LT(first("Volume exit A"), first("Volume exit B"));
    // A overlapped B's time inside: both were in at once for a while.
    EXPECT_LT(first("Volume enter B"), first("Volume exit A"));
}

// The wall lies within the volume from the start, but neither has a Rigidbody, and overlap alone
// must not raise events.
TEST_F(PhysicsScene, StaticCollidersAloneRaiseNoTriggerEvents) {
    load([&](Scene& s) {
        record(box(s, "Volume", {0, 0, 0}, {2, 2, 2}, true));
        box(s, "Wall", {0.5f, 0, 0}, {1, 1, 1});
    });
    frames(10);
    EXPECT_TRUE(events.empty());
}

TEST_F(PhysicsScene, CollisionEnterReachesBothObjectsOnce) {
    load([&](Scene& s) {
        record(box(s, "Floor", {0, -0.5f, 0}, {10, 1, 10}));
        record(ball(s, "Ball", {0, 2, 0}, {0, 0, 0}, true));
    });
    frames(120);  // falls, bounces a little, rests
    // The ball drops 1.5 units and lands after about 0.55 s. The count covers the whole 2 s, so
    // neither the bounces nor the long rest may add a second hit.
    EXPECT_EQ(count("Floor hit Ball"), 1u);
    EXPECT_EQ(count("Ball hit Floor"), 1u);
    GameObject* ballObj = engine.find("Ball");
    ASSERT_NE(ballObj, nullptr);
    // Resting on the floor: the transform followed the body.
    EXPECT_NEAR(ballObj->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsScene, IgnoredLayersPassThroughEachOther) {
    // The layer needs its name before the loader assigns it by name below.
    eng::Layers::define(9, "Ghosts");
    world.ignoreLayerCollision(0, 9);
    load([&](Scene& s) {
        box(s, "Floor", {0, -0.5f, 0}, {10, 1, 10});
        ball(s, "Ghost", {0, 2, 0}, {0, 0, 0}, true).setLayer("Ghosts");
        ball(s, "Solid", {3, 2, 0}, {0, 0, 0}, true);
    });
    frames(60);
    // One second of free fall takes the ghost from 2 to about -2.9, well below the floor, while
    // the solid ball has landed by then.
    EXPECT_LT(engine.find("Ghost")->transform().position().y, -1.0f);
    EXPECT_NEAR(engine.find("Solid")->transform().position().y, 0.5f, 0.05f);
    // Asked in the opposite order to the call that set it, so the rule has to be symmetric.
    // Ignoring one pair leaves layer 9 colliding with itself.
    EXPECT_FALSE(world.layersCollide(9, 0));
    EXPECT_TRUE(world.layersCollide(9, 9));
}

// Something leaves the volume without moving: the exit comes at once, with both objects alive.
enum class Leave { DeactivateOther, DeactivateVolume, DestroyOther, DestroyVolume, DisableCollider };

class TriggerExitWithoutMoving : public PhysicsScene, public ::testing::WithParamInterface<Leave> {};

TEST_P(TriggerExitWithoutMoving, SendsExitToBothSides) {
    GameObject *volume = nullptr, *body = nullptr;
    load([&](Scene& s) {
        volume = &box(s, "Volume", {0, 0, 0}, {2, 2, 2}, true);
        record(*volume);
        body = &box(s, "Body", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        // Without a Rigidbody on one side the pair would raise no events; a kinematic one also
        // keeps the body from falling out of the volume.
        body->addComponent<eng::Rigidbody>().setKinematic(true);
        record(*body);
    });
    frames(3);
    ASSERT_EQ(count("Volume enter Body"), 1u);
    // Drops the enter and the early stays, so what follows was caused by the action below.
    events.clear();

    switch (GetParam()) {
        case Leave::DeactivateOther:
            body->setActive(false);
            break;
        case Leave::DeactivateVolume:
            volume->setActive(false);
            break;
        case Leave::DisableCollider:
            body->getComponent<eng::BoxCollider>()->setEnabled(false);
            break;
        case Leave::DestroyOther:
            eng::destroy(body);
            break;
        case Leave::DestroyVolume:
            eng::destroy(volume);
            break;
    }
    // Deactivating or disabling must deliver the exit inside the call itself, so those cases run
    // no frame before the counts. Destroying is deferred and needs one frame, which may still add
    // a stay ahead of the exit.
    const bool destroying = GetParam() == Leave::DestroyOther || GetParam() == Leave::DestroyVolume;
    if (destroying) {
        EXPECT_TRUE(events.empty());  // destruction happens at the end of the frame
        frames(1);
    }
    EXPECT_EQ(count("Volume exit Body"), 1u);
    EXPECT_EQ(count("Body exit Volume"), 1u);
    // Further frames would reveal a repeated exit or a late stay.
    frames(5);
    EXPECT_EQ(count("Volume exit Body"), 1u) << "exit is sent once";
    EXPECT_LT(last("Volume stay Body"), first("Volume exit Body")) << "no stay after the exit";

    // Destroyed objects are left out because their pointers are no longer valid. For the others
    // everything is switched back on, whichever part was off, so one block serves all three cases.
    if (!destroying) {  // back again: a fresh enter
        events.clear();
        body->setActive(true);
        volume->setActive(true);
        if (auto* c = body->getComponent<eng::BoxCollider>()) c->setEnabled(true);
        frames(2);
        EXPECT_EQ(count("Volume enter Body"), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerExitWithoutMoving,
                         ::testing::Values(Leave::DeactivateOther, Leave::DeactivateVolume, Leave::DestroyOther,
                                           Leave::DestroyVolume, Leave::DisableCollider));

TEST_F(PhysicsScene, UnloadingTheSceneSendsNoExit) {
    load([&](Scene& s) {
        record(box(s, "Volume", {0, 0, 0}, {2, 2, 2}, true));
        auto& body = box(s, "Body", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        body.addComponent<eng::Rigidbody>().setKinematic(true);
    });
    frames(2);
    ASSERT_EQ(count("Volume enter Body"), 1u);
    // Replacing the scene removes both objects while they still overlap; this must not count as
    // leaving.
    load([](Scene&) {}, "Empty");
    frames(2);
    EXPECT_EQ(count("Volume exit Body"), 0u);
}

// A volume that switches off what enters it (as game code does with buttons and pick-ups).
struct Swallow : eng::Component {
    ENG_COMPONENT(Swallow)
public:
    void onTriggerEnter(eng::GameObject& o) override { o.setActive(false); }
};

TEST_F(PhysicsScene, AHandlerDeactivatingAnotherObjectInsideGetsItsExitToo) {
    GameObject* body = nullptr;
    load([&](Scene& s) {
        auto& v = box(s, "Volume", {0, 0, 0}, {2, 2, 2}, true);
        // Swallow goes on before the recorder, so the body can be switched off before the recorder
        // has heard of the enter. The recorder must still get the enter first and the exit second.
        v.addComponent<Swallow>();
        record(v);
        body = &box(s, "Body", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
        body->addComponent<eng::Rigidbody>().setKinematic(true);
    });
    frames(3);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(count("Volume enter Body"), 1u);
    EXPECT_EQ(count("Volume exit Body"), 1u);
    EXPECT_LT(first("Volume enter Body"), first("Volume exit Body"));
}

}  // namespace
}  // namespace physics_test
