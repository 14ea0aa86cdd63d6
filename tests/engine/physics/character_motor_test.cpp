/*
 * Drives a capsule character against walls, steps, ramps, volumes and bodies, and checks where its
 * feet end up, what the motor reports and which events arrive. A test calls build() first, which
 * loads the scene and fills player and capsule, and then mostly walk(), which alternates one motor
 * move with one engine frame. The player is always recorded; a test records the other object
 * itself when it counts that side's lines.
 */
#include "engine/physics/character_motor.h"

#include <cmath>

#include "engine/physics/character_capsule.h"
#include "engine/physics/mesh_collider.h"
#include "physics_test_scene.h"

namespace physics_test {
namespace {

using eng::CharacterCapsule;
using eng::GameObject;

// A floor at y = 0 and a capsule standing on it at the origin (its position is its feet).
class CharacterScene : public PhysicsScene {
protected:
    GameObject* player = nullptr;
    CharacterCapsule* capsule = nullptr;

    void build(std::function<void(eng::Scene&)> extra) {
        // player and capsule are assigned while the scene loads, so they can be used only after
        // load() returns, and another build() replaces them.
        load([&, extra](eng::Scene& s) {
            box(s, "Floor", {0, -0.5f, 0}, {40, 1, 40});
            extra(s);
            player = &s.create("Player");
            capsule = &player->addComponent<CharacterCapsule>();
            record(*player);
        });
        frames(1);
    }
    // Walks like a controller: a horizontal step each frame plus a little gravity.
    eng::CharacterMoveResult walk(glm::vec3 perFrame, int n) {
        eng::CharacterMoveResult r;
        for (int i = 0; i < n; ++i) {
            // The step is a distance per call, not a speed: 40 calls with x = 0.1 ask for 4 units.
            // Only the last call's result is returned.
            r = world.moveCharacter(*capsule, perFrame + glm::vec3(0, -0.05f, 0), 1.0f / 60.0f);
            frames(1);
        }
        return r;
    }
    glm::vec3 pos() const { return player->transform().position(); }
};

TEST_F(CharacterScene, StandsOnTheFloor) {
    build([](eng::Scene&) {});
    auto r = walk({0, 0, 0}, 10);
    EXPECT_TRUE(r.grounded);
    EXPECT_NEAR(pos().y, 0.0f, 0.03f);
    // Compared exactly: the reported position has to be the one the transform holds after the
    // frame.
    EXPECT_EQ(r.position, pos());
}

TEST_F(CharacterScene, AWallStopsItAndItSlidesAlong) {
    build([&](eng::Scene& s) { box(s, "Wall", {2.1f, 1.5f, 0}, {0.2f, 3, 40}); });
    // Straight at the wall: stops with the capsule's side at the wall's face (x = 2).
    auto r = walk({0.1f, 0, 0}, 40);
    EXPECT_TRUE(r.hitSides);
    EXPECT_TRUE(r.grounded);
    EXPECT_NEAR(pos().x, 2.0f - capsule->radius, 0.03f);
    EXPECT_NEAR(pos().y, 0.0f, 0.03f);
    // At 45 degrees into it: the x part is lost, the z part carries on.
    const glm::vec3 before = pos();
    walk({0.05f, 0, 0.05f}, 40);
    EXPECT_NEAR(pos().x, before.x, 0.02f);
    // 40 steps of 0.05 ask for 2 units along z, so at most 0.2 may be lost to the wall.
    EXPECT_GT(pos().z - before.z, 1.8f);
}

struct StepCase {
    float height;
    bool climbs;
};
class CharacterSteps : public CharacterScene, public ::testing::WithParamInterface<StepCase> {};

TEST_P(CharacterSteps, ClimbsOnlySmallSteps) {
    const float h = GetParam().height;
    build([&](eng::Scene& s) { box(s, "Step", {3, h / 2, 0}, {2, h, 4}); });  // from x = 2 to 4
    walk({0.05f, 0, 0}, 60);                                                  // 3 units if nothing stops it
    if (GetParam().climbs) {
        EXPECT_NEAR(pos().y, h, 0.03f);
        // The step covers x = 2 to 4, so 3 is its middle; the narrow tolerance also shows that
        // climbing costs hardly any forward travel.
        EXPECT_NEAR(pos().x, 3.0f, 0.05f);
    } else {
        EXPECT_NEAR(pos().y, 0.0f, 0.03f);
        EXPECT_NEAR(pos().x, 2.0f - capsule->radius, 0.05f);
    }
}

// The heights bracket the climbing limit between 0.25 and 0.45 without pinning its exact value.
INSTANTIATE_TEST_SUITE_P(Heights, CharacterSteps,
                         ::testing::Values(StepCase{0.1f, true}, StepCase{0.25f, true}, StepCase{0.45f, false},
                                           StepCase{1.0f, false}));

// A ramp rising along +x from x = 1, as a mesh.
std::shared_ptr<eng::TriangleMesh> ramp(float degrees) {
    auto m = std::make_shared<eng::TriangleMesh>();
    // About 1.87 high at 25 degrees and 6.93 at 60.
    const float len = 4.0f, rise = len * std::tan(glm::radians(degrees));
    m->vertices = {{1, 0, -3}, {1, 0, 3}, {1 + len, rise, 3}, {1 + len, rise, -3}};
    // Both triangles are wound so that their normals point up and back towards -x, facing the
    // walker.
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

TEST_F(CharacterScene, WalksUpGentleSlopesAndNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{25, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        player = nullptr;
        events.clear();
        build([&](eng::Scene& s) {
            auto& r = s.create("Ramp");
            r.addComponent<eng::MeshCollider>().mesh = ramp(c.degrees);
        });
        walk({0.04f, 0, 0}, 60);  // 2.4 units along x if nothing stops it
        // Height of the ramp's surface under the capsule's centre, 0.47 at x = 2 for 25 degrees.
        // The round bottom touches the slope off centre, so the feet sit slightly above this.
        const float onRamp = (pos().x - 1.0f) * std::tan(glm::radians(c.degrees));
        if (c.climbs) {
            EXPECT_GT(pos().x, 2.0f);
            EXPECT_NEAR(pos().y, onRamp, 0.1f);
            // And down again, staying on the ground all the way.
            for (int i = 0; i < 30; ++i) {
                // Calls the motor directly to check every move, not just the last. Each step drops
                // the slope by about 0.019, less than the 0.05 pull, so the capsule can keep
                // contact.
                auto r = world.moveCharacter(*capsule, {-0.04f, -0.05f, 0}, 1.0f / 60.0f);
                EXPECT_TRUE(r.grounded) << "frame " << i;
            }
        } else {
            // An unhindered walk to x = 2.4 would end about 2.4 high; the bound allows a small
            // rise at the foot, not a climb.
            EXPECT_LT(pos().y, 0.35f);
        }
    }
}

TEST_F(CharacterScene, WalkingIntoAVolumeRaisesEnterAndExit) {
    build([&](eng::Scene& s) { record(box(s, "Goal", {2, 1, 0}, {1, 2, 1}, true)); });
    // 80 steps make 4 units, well past the volume's far side at x = 2.5.
    walk({0.05f, 0, 0}, 80);  // through it and out the other side
    EXPECT_EQ(count("Goal enter Player"), 1u);
    EXPECT_EQ(count("Player enter Goal"), 1u);
    EXPECT_EQ(count("Goal exit Player"), 1u);
    EXPECT_GT(pos().x, 3.0f) << "volumes do not block";
}

TEST_F(CharacterScene, InsideTriggerFollowsTheCapsule) {
    build([&](eng::Scene& s) { box(s, "Goal", {2, 1, 0}, {1, 2, 1}, true); });
    GameObject* goal = engine.find("Goal");
    EXPECT_TRUE(world.hasTrigger(*goal));
    EXPECT_FALSE(world.isInsideTrigger(*goal, *player));
    // Placed by its transform, not walked, so the overlap has to be noticed without a motor move.
    player->transform().setPosition({2, 0, 0});
    frames(1);
    EXPECT_TRUE(world.isInsideTrigger(*goal, *player));
}

TEST_F(CharacterScene, AnEnemyBodyWalkingIntoThePlayerRaisesCollisionEnter) {
    GameObject* enemy = nullptr;
    build([&](eng::Scene& s) {
        enemy = &box(s, "Enemy", {3, 0.9f, 0}, {0.8f, 1.8f, 0.8f});
        enemy->addComponent<eng::Rigidbody>().setKinematic(true);
        record(*enemy);
    });
    // The enemy can cover 3 units, more than the gap. Stopping at the first hit means the counts
    // below catch a doubled event in that frame.
    for (int i = 0; i < 60 && count("Enemy hit Player") == 0; ++i) {
        enemy->transform().translate({-0.05f, 0, 0});
        frames(1);
    }
    EXPECT_EQ(count("Enemy hit Player"), 1u);
    EXPECT_EQ(count("Player hit Enemy"), 1u);
}

TEST_F(CharacterScene, IsPushedOutOfABoxThatMovedIntoIt) {
    GameObject* crate = nullptr;
    build([&](eng::Scene& s) { crate = &box(s, "Crate", {3, 0.5f, 0}, {1, 1, 1}); });
    crate->transform().setPosition({0.6f, 0.5f, 0});  // overlaps the capsule's side by 0.3
    // No sideways step is asked for, so any movement along x comes from resolving the overlap.
    walk({0, 0, 0}, 3);
    EXPECT_LT(pos().x, 0.6f - 0.5f - capsule->radius + 0.03f);
}

}  // namespace
}  // namespace physics_test
