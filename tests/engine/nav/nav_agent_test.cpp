/*
 * Runs navigation agents in small scenes and checks where they end up and how long they take.
 * Agents are created while a scene is being built; the test keeps the pointer, sets tuning values
 * and a destination on it, then steps frames and reads the position back. Timing is in frames at
 * 60 a second, so expected times come from distance over speed. Waits through runUntil give up
 * after a limit, so arrival is asserted separately.
 */
#include <cmath>
#include <limits>

#include "nav_test_scene.h"

namespace nav_test {
namespace {

class AgentScene : public NavScene {
protected:
    eng::NavMeshAgent& agent(eng::Scene& s, const std::string& name, glm::vec3 at) {
        eng::GameObject& go = s.create(name);
        // Done before the component is added, so that the agent starts out at this place.
        go.transform().setPosition(at);
        return go.addComponent<eng::NavMeshAgent>();
    }
    // Frames until `done` or `seconds` pass; the frames run.
    int runUntil(const std::function<bool()>& done, float seconds) {
        int n = 0;
        // `done` is asked before a frame runs, and not again once the limit is reached. A count
        // equal to the limit therefore does not tell success from failure. A limit of 20 seconds
        // is 1200 frames.
        for (; n < int(seconds * 60) && !done(); ++n) frames(1);
        return n;
    }
};

TEST_F(AgentScene, WalksAroundTheWallToItsDestinationAndStops) {
    eng::NavMeshAgent* a = nullptr;
    load([&](eng::Scene& s) {
        wall(s);
        a = &agent(s, "Walker", {-3, 0, 0});
    });
    a->stoppingDistance = 0.5f;
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->setDestination({3, 0, 0}));
    EXPECT_FALSE(a->hasArrived());
    frames(1);
    EXPECT_TRUE(a->hasPath());
    const float startRemaining = a->remainingDistance();
    // The straight line is 6 units. Round the wall's end, about 6 units to the side, it is at
    // least 2 * sqrt(9 + 36), or 13.4.
    EXPECT_GT(startRemaining, 12.0f) << "the way round the wall, not the straight line";
    const int n = runUntil([&] { return a->hasArrived(); }, 20.0f);
    ASSERT_TRUE(a->hasArrived());
    // 3.5 units/s over about 13.5 units.
    EXPECT_GT(n / 60.0f, startRemaining / a->speed * 0.9f);
    const glm::vec3 stopped = a->transform().position();
    EXPECT_LE(glm::length(stopped - glm::vec3(3, 0, 0)), 0.5f + 0.1f);
    EXPECT_LE(a->remainingDistance(), 0.6f);
    frames(60);
    EXPECT_LT(glm::length(a->transform().position() - stopped), 0.05f) << "stays where it stopped";
    EXPECT_LT(glm::length(a->velocity()), 0.01f);
}

// An agent arrives the very frame its remaining path comes within its stopping distance, never a
// frame late, also where the way round the wall is far longer than the straight line.
TEST_F(AgentScene, ArrivesTheFrameItsPathIsWithinTheStoppingDistance) {
    for (const float stop : {0.0f, 0.5f, 2.0f, 5.0f}) {
        SCOPED_TRACE("stopping distance " + std::to_string(stop));
        eng::NavMeshAgent* a = nullptr;
        load([&](eng::Scene& s) {
            wall(s);
            a = &agent(s, "Walker", {-3, 0, 0});
        });
        a->stoppingDistance = stop;
        ASSERT_TRUE(a->setDestination({3, 0, 0}));
        int frame = 0;
        for (; frame < 20 * 60 && !a->hasArrived(); ++frame) {
            frames(1);
            if (!a->hasArrived() && a->hasPath() && !a->pathPending()) {
                // With a stopping distance of 0 the lower bound of 0.05 applies, so the agent need
                // not hit the point exactly.
                ASSERT_GT(a->remainingDistance(), std::max(stop, 0.05f)) << "not arrived at frame " << frame;
            }
        }
        ASSERT_TRUE(a->hasArrived());
        // At 3.5 units/s a distance measured straight would fall from 6 to 5 within about 17
        // frames and end the case with stop 5 too early; round the wall over 8 units are left to
        // walk.
        EXPECT_GT(frame, 60) << "walked round the wall first";
    }
}

TEST_F(AgentScene, FacesWhereItWalksAndCarriesItsBaseOffset) {
    eng::NavMeshAgent* a = nullptr;
    load([&](eng::Scene& s) { a = &agent(s, "Walker", {0, 0, 5}); });
    a->baseOffset = 0.9f;
    a->angularSpeed = 720.0f;
    a->setDestination({0, 0, -5});  // along -Z, the object's forward
    frames(60);
    // The mesh follows the floor to within a voxel's height.
    EXPECT_NEAR(a->transform().position().y, 0.9f, settings.cellHeight + 0.02f);
    EXPECT_GT(glm::dot(a->transform().forward(), glm::vec3(0, 0, -1)), 0.95f);
    // Keeps the present z, so the new way runs straight along +X.
    a->setDestination({5, 0, a->transform().position().z});  // now to +X
    frames(60);
    EXPECT_GT(glm::dot(a->transform().forward(), glm::vec3(1, 0, 0)), 0.95f);
}

TEST_F(AgentScene, StopKeepsThePathAndResumeGoesOn) {
    eng::NavMeshAgent* a = nullptr;
    load([&](eng::Scene& s) { a = &agent(s, "Walker", {-5, 0, 0}); });
    a->setDestination({5, 0, 0});
    frames(30);
    a->stop();
    // Gives the agent time to come to rest before its place is noted.
    frames(2);
    const glm::vec3 held = a->transform().position();
    frames(30);
    EXPECT_LT(glm::length(a->transform().position() - held), 0.01f);
    EXPECT_TRUE(a->isStopped());
    EXPECT_TRUE(a->hasPath());
    EXPECT_FALSE(a->hasArrived());
    a->resume();
    runUntil([&] { return a->hasArrived(); }, 10.0f);
    EXPECT_TRUE(a->hasArrived());
    EXPECT_NEAR(a->transform().position().x, 5.0f, 0.15f);
}

TEST_F(AgentScene, SpeedChangesTakeEffectWhileWalking) {
    eng::NavMeshAgent* a = nullptr;
    load([&](eng::Scene& s) { a = &agent(s, "Walker", {-8, 0, 0}); });
    // High enough that speed changes take hardly any time: from 1 to 4 needs 3 / 100 = 0.03
    // seconds, about two frames, within the five allowed below.
    a->acceleration = 100.0f;
    a->speed = 1.0f;
    a->setDestination({8, 0, 0});
    frames(30);
    const float x0 = a->transform().position().x;
    frames(60);
    EXPECT_NEAR(a->transform().position().x - x0, 1.0f, 0.1f);
    a->speed = 4.0f;
    frames(5);
    const float x1 = a->transform().position().x;
    frames(60);
    EXPECT_NEAR(a->transform().position().x - x1, 4.0f, 0.3f);
}

TEST_F(AgentScene, TwoAgentsCrossingKeepApart) {
    eng::NavMeshAgent *a = nullptr, *b = nullptr;
    load([&](eng::Scene& s) {
        a = &agent(s, "A", {-6, 0, 0});
        // Slightly off the line, so the two do not meet exactly head-on.
        b = &agent(s, "B", {6, 0, 0.05f});
    });
    a->setDestination({6, 0, 0});
    b->setDestination({-6, 0, 0});
    float closest = std::numeric_limits<float>::infinity();
    runUntil(
        [&] {
            // The condition doubles as a probe, since it is run before each frame.
            closest = std::min(closest, glm::length(a->transform().position() - b->transform().position()));
            return a->hasArrived() && b->hasArrived();
        },
        20.0f);
    EXPECT_TRUE(a->hasArrived());
    EXPECT_TRUE(b->hasArrived());
    // Radii 0.5 each: touching at 1.0. Allow a little squeeze, not walking through each other.
    EXPECT_GT(closest, 0.8f);
}

TEST_F(AgentScene, SettingTheDestinationEveryFrameDoesNotHoldItBack) {
    eng::NavMeshAgent* a = nullptr;
    load([&](eng::Scene& s) { a = &agent(s, "Walker", {-7, 0, 0}); });
    const int n = runUntil(
        [&] {
            a->setDestination({7, 0, 0});  // as a patrolling enemy does
            return a->hasArrived();
        },
        10.0f);
    EXPECT_TRUE(a->hasArrived());
    // 14 units at 3.5 units/s take 4 seconds, which leaves 1.5 for delays.
    EXPECT_LT(n / 60.0f, 14.0f / a->speed + 1.5f);
}

TEST_F(AgentScene, AnAgentMovedByHandWalksOnFromThere) {
    eng::NavMeshAgent* a = nullptr;
    load([&](eng::Scene& s) { a = &agent(s, "Walker", {-5, 0, -5}); });
    // Set on the transform after the scene has loaded; the agent has to notice and start from
    // here.
    a->transform().setPosition({4, 0, 4});  // a spawn point
    a->setDestination({5, 0, 5});
    runUntil([&] { return a->hasArrived(); }, 5.0f);
    EXPECT_TRUE(a->hasArrived());
    EXPECT_LT(glm::length(a->transform().position() - glm::vec3(5, 0, 5)), 0.15f);
}

TEST_F(AgentScene, WithoutAMeshSetDestinationFailsThenWorksOncePlaced) {
    eng::NavMeshAgent* a = nullptr;
    engine.scenes().registerScene("Bare", [&](eng::SceneRecipe& r) {
        r.step("objects", [&](eng::Scene& s) { a = &agent(s, "Walker", {0, 0, 0}); });
    });
    engine.scenes().loadSceneNow("Bare");
    EXPECT_FALSE(a->isOnNavMesh());
    // Refused for lack of a mesh, and not called again once the mesh is there.
    EXPECT_FALSE(a->setDestination({2, 0, 0}));
    // The mesh arrives later (built for the current scene): the agent is placed and goes.
    eng::Scene& s = *engine.scenes().activeScene();
    // One unit thick around y = -0.5, so its top is at y = 0, where the agent stands.
    box(s, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    ASSERT_TRUE(eng::NavMesh::buildFromScene(s));
    runUntil([&] { return a->hasArrived(); }, 5.0f);
    EXPECT_TRUE(a->hasArrived());
}

TEST_F(AgentScene, FollowingAMovingTargetKeepsUp) {
    eng::NavMeshAgent* a = nullptr;
    load([&](eng::Scene& s) { a = &agent(s, "Follower", {-8, 0, 0}); });
    // The target walks away at 1 unit/s; the follower (3.5 units/s) closes in, resetting its
    // destination every frame as a companion does.
    glm::vec3 target(-2, 0, 0);
    // 180 frames are 3 seconds. The gap of 6 units shrinks by 3.5 - 1 = 2.5 a second and would
    // close in 2.4.
    for (int i = 0; i < 180; ++i) {
        target.x += 1.0f / 60.0f;
        a->setDestination(target);
        frames(1);
    }
    EXPECT_LT(glm::length(a->transform().position() - target), 1.0f);
}

}  // namespace
}  // namespace nav_test
