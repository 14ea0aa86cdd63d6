/*
 * Checks ray, line and sphere queries against boxes placed along the negative Z axis, so that
 * expected distances can be worked out by hand. The fixture loads a trigger and two solid boxes
 * and runs a frame; its tests then query the world directly or through the static eng::Physics
 * call, some after moving, deactivating or changing the layer of a box. One test builds a parent
 * chain and changes it step by step, each step starting from the state the last one left. The
 * final test uses bare engines instead of the fixture and counts log lines.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/platform/log.h"
#include "physics_test_scene.h"

namespace physics_test {
namespace {

using eng::QueryTriggers;
using eng::RaycastHit;

// The boxes are unit cubes, so Volume spans z -1.5 to -2.5, Near -4.5 to -5.5 and Far -9.5 to
// -10.5. Distances expected below are measured to these faces.
class RaycastScene : public PhysicsScene {
protected:
    void SetUp() override {
        eng::Layers::define(8, "Furniture");
        load([&](eng::Scene& s) {
            // Looking down -Z from the origin: a volume, a near box and a far box.
            box(s, "Volume", {0, 0, -2}, {1, 1, 1}, true);
            box(s, "Near", {0, 0, -5}, {1, 1, 1}).setLayer("Furniture");
            box(s, "Far", {0, 0, -10}, {1, 1, 1});
        });
        frames(1);
    }
};

// The rays are cast along -Z. The distance runs from the origin to the face that is hit, and is
// not looked at when a miss is expected.
struct RayCase {
    const char* name;
    glm::vec3 origin;
    float maxDistance;
    unsigned mask;
    QueryTriggers triggers;
    const char* expected;  // nullptr: no hit
    float distance;
};

TEST_F(RaycastScene, FindsTheNearestAllowedCollider) {
    const unsigned all = eng::Physics::kAllLayers;
    // Clears bit 8, the Furniture layer, so Near drops out and the ray goes on to Far's front
    // face.
    const unsigned noFurniture = all & ~(1u << 8);
    const RayCase cases[] = {
        {"nearest of two", {0, 0, 0}, 100, all, QueryTriggers::Ignore, "Near", 4.5f},
        {"mask leaves the near one out", {0, 0, 0}, 100, noFurniture, QueryTriggers::Ignore, "Far", 9.5f},
        {"stops short of everything", {0, 0, 0}, 4.0f, all, QueryTriggers::Ignore, nullptr, 0},
        {"reaches exactly far enough", {0, 0, 0}, 4.6f, all, QueryTriggers::Ignore, "Near", 4.5f},
        {"volume when asked for", {0, 0, 0}, 100, all, QueryTriggers::Collide, "Volume", 1.5f},
        {"starting inside a box skips it", {0, 0, -5}, 100, all, QueryTriggers::Ignore, "Far", 4.5f},
        {"off to the side", {3, 0, 0}, 100, all, QueryTriggers::Ignore, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool got = world.raycast(c.origin, {0, 0, -1}, c.maxDistance, hit, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(got);
            continue;
        }
        ASSERT_TRUE(got);
        ASSERT_NE(hit.gameObject, nullptr);
        EXPECT_EQ(hit.gameObject->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray runs along -Z, so the hit's z is the origin less the distance: from -5, another
        // 4.5 gives -9.5. The face that is hit looks back along the ray, hence a normal of +1.
        EXPECT_NEAR(hit.point.z, c.origin.z - c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, 1.0f, 1e-3f);
        EXPECT_EQ(hit.collider, hit.gameObject->getComponent<eng::BoxCollider>());
    }
}

TEST_F(RaycastScene, IgnoreRaycastLayerIsLeftOutByDefault) {
    engine.find("Near")->setLayer("Ignore Raycast");
    RaycastHit hit;
    ASSERT_TRUE(eng::Physics::raycast({0, 0, 0}, {0, 0, -3}, 100, hit));  // direction need not be unit length
    EXPECT_EQ(hit.gameObject->name(), "Far");
}

TEST_F(RaycastScene, SeesObjectsMovedThisFrameAndNotDeactivatedOnes) {
    // No frame is run between the change and the query, so the raycast itself has to pick up the
    // new pose. Far's front face is now at -2.5, ahead of Near's at -4.5.
    engine.find("Far")->transform().setPosition({0, 0, -3});
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, -1}, 100, hit));
    EXPECT_EQ(hit.gameObject->name(), "Far");
    engine.find("Far")->setActive(false);
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, -1}, 100, hit));
    EXPECT_EQ(hit.gameObject->name(), "Near");
}

TEST_F(RaycastScene, BadRaysFindNothing) {
    RaycastHit hit;
    // The second and third rays have a usable direction, so the length or the origin alone has to
    // rule them out.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 100, hit));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, -1}, 0.0f, hit));
    EXPECT_FALSE(world.raycast({NAN, 0, 0}, {0, 0, -1}, 10.0f, hit));
}

TEST_F(RaycastScene, ALineIsClearPastWhatItMayPassThroughAndNotPastAnythingElse) {
    // Looking down -Z: Volume (a trigger) at 2, Near at 5, Far at 10.
    const auto passing = [](std::vector<std::string> names) {
        // The names are captured by value because the returned predicate outlives the parameter.
        return [names](const eng::GameObject& go) {
            return std::find(names.begin(), names.end(), go.name()) != names.end();
        };
    };
    // The predicate returns true for an object the line may pass through. A line to -4 stops short
    // of Near, one to -5 ends inside it, one to -7 crosses it, and one to -12 crosses Far as well.
    struct Case {
        const char* name;
        glm::vec3 to;
        std::vector<std::string> passes;
        bool clear;
    } cases[] = {
        {"nothing on the way; a trigger never counts", {0, 0, -4}, {}, true},
        {"a box in the way", {0, 0, -7}, {}, false},
        {"the box it passes", {0, 0, -7}, {"Near"}, true},
        {"ending inside the box it looks at", {0, 0, -5}, {"Near"}, true},
        {"past the one it passes, the next stops it", {0, 0, -12}, {"Near"}, false},
        {"past both", {0, 0, -12}, {"Near", "Far"}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(world.lineClear({0, 0, 0}, c.to, passing(c.passes)), c.clear) << c.name;
}

TEST_F(RaycastScene, SphereOverlapListsTouchedObjects) {
    auto names = [](const std::vector<eng::GameObject*>& v) {
        std::vector<std::string> out;
        for (auto* g : v) out.push_back(g->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(world.overlapSphere({0, 0, -5.5f}, 0.6f)), std::vector<std::string>{"Near"});
    // The centre is 1.0 from both Near's front face and Volume's back face, so a radius of 1.2
    // touches both; Volume is listed only when triggers are asked for.
    EXPECT_EQ(names(world.overlapSphere({0, 0, -3.5f}, 1.2f)), std::vector<std::string>{"Near"});
    EXPECT_EQ(names(world.overlapSphere({0, 0, -3.5f}, 1.2f, eng::Physics::kAllLayers, QueryTriggers::Collide)),
              (std::vector<std::string>{"Near", "Volume"}));
    // Fits between the boxes: the sphere reaches from -6.5 to -8.5, 1.0 clear of each.
    EXPECT_TRUE(world.overlapSphere({0, 0, -7.5f}, 1.0f).empty());
}

// The world keeps what it read of a still collider until something on the collider's way to the
// root changes, or one of its fields or its layer does: each change below is seen by the next
// frame's rays.
TEST_F(RaycastScene, SeesEveryChangeOfAStillColliderInTheNextFrame) {
    eng::Scene& s = *engine.scenes().activeScene();
    eng::GameObject& holder = s.create("Holder");
    eng::GameObject& arm = s.create("Arm", &holder);
    eng::GameObject& hand = box(s, "Hand", {0, 0, 0}, {1, 1, 1});
    // Keeping the local pose puts Hand at Arm's origin, so it moves with both ancestors.
    hand.setParent(&arm, false);
    holder.transform().setPosition({20, 0, 0});  // beside the line of the rays to begin with
    frames(1);
    auto nearest = [&](glm::vec3 origin) {
        RaycastHit hit;
        const bool got = world.raycast(origin, {0, 0, -1}, 100, hit);
        // Rounded tenths compare exactly as text: 4.4999 and 4.5001 both give 45.
        return got ? hit.gameObject->name() + " " + std::to_string(static_cast<int>(std::lround(hit.distance * 10)))
                   : std::string("nothing");
    };
    auto& collider = *hand.getComponent<eng::BoxCollider>();
    struct Case {
        const char* change;
        std::function<void()> apply;
        glm::vec3 origin;
        const char* expected;  // the object hit and the distance in tenths
    };
    // The order matters, since changes add up and a case's distance depends on those before it.
    const Case cases[] = {
        {"nothing changed", [] {}, {30, 0, 5}, "nothing"},
        {"the grandparent moves",
         [&] {
             holder.transform().setPosition({30, 0, 0});
         },
         {30, 0, 5},
         "Hand 45"},
        {"the parent moves",
         [&] {
             arm.transform().setLocalPosition({0, 0, -2});
         },
         {30, 0, 5},
         "Hand 65"},
        {"the box grows",
         [&] {
             // Half the new depth is 1.5, so the front face is at -2 + 1.5 = -0.5, which is 5.5
             // from the ray's start.
             collider.size = {1, 1, 3};
         },
         {30, 0, 5},
         "Hand 55"},
        {"its centre shifts",
         [&] {
             collider.center = {0, 0, 1};
         },
         {30, 0, 5},
         "Hand 45"},
        {"it becomes a volume", [&] { collider.isTrigger = true; }, {30, 0, 5}, "nothing"},
        {"it is solid again", [&] { collider.isTrigger = false; }, {30, 0, 5}, "Hand 45"},
        {"the same size is set again",
         [&] {
             collider.size = {1, 1, 3};
         },
         {30, 0, 5},
         "Hand 45"},
        {"its object goes to a layer rays leave out", [&] { hand.setLayer("Ignore Raycast"); }, {30, 0, 5}, "nothing"},
        {"and back", [&] { hand.setLayer(0); }, {30, 0, 5}, "Hand 45"},
        {"the parent is scaled",
         [&] {
             // The scale stretches the centre offset as well as the half depth: -2 + 2 * (1 + 1.5)
             // = 3, which is 2.0 from the ray's start.
             arm.transform().setLocalScale({1, 1, 2});
         },
         {30, 0, 5},
         "Hand 20"},
        {"it moves to the root, its local pose kept", [&] { hand.setParent(nullptr, false); }, {0, 0, 5}, "Hand 25"},
    };
    // In the last case Hand loses its parents' offset and scale, so its front face is at 1 + 1.5 =
    // 2.5 on the x = 0 line.
    for (const Case& c : cases) {
        c.apply();
        frames(1);
        EXPECT_EQ(nearest(c.origin), c.expected) << c.change;
    }
}

// A query in an engine without a physics world finds nothing and says why, once for each engine:
// what one engine was told does not silence the next.
TEST(PhysicsWithoutAWorld, FindsNothingAndEachFreshEngineSaysSoOnce) {
    auto warnings = [] {
        int n = 0;
        for (const auto& l : eng::Log::lines()) n += l.find("no physics world in this engine") != std::string::npos;
        return n;
    };
    // Lines logged by earlier tests would otherwise be counted.
    eng::Log::clear();
    for (int engines = 1; engines <= 2; ++engines) {
        eng::Engine e;
        RaycastHit hit;
        EXPECT_FALSE(eng::Physics::raycast({0, 0, 0}, {0, 0, -1}, 100, hit));
        EXPECT_FALSE(eng::Physics::raycast({0, 0, 0}, {0, 0, -1}, 100, hit));
        // The total is 1 after the first engine and 2 after the second. A single flag for the
        // whole process would leave it at 1, and a warning for each query would give 2 on the
        // first pass.
        EXPECT_EQ(warnings(), engines) << "engine " << engines;
    }
}

}  // namespace
}  // namespace physics_test
