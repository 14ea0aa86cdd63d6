// Where the sun reaches what never moves: a triangle wholly in a roof's shadow, wholly out of it,
// or at its edge (where the lookup per pixel must decide), with the sun overhead and slanting.
#include "engine/render/sun_occlusion.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_builder.h"

namespace eng {
namespace {

// A 4 m square roof 0.2 m thick at 3 m over a 40 m ground, both casting.
std::vector<SunCaster> roofOverGround() {
    return {{MeshBuilder::box({4, 0.2f, 4}), glm::translate(glm::mat4(1.0f), {0, 3, 0})},
            {MeshBuilder::plane(40, 40), glm::mat4(1.0f)}};
}

// A small ground triangle round `at`, facing up (or down).
SunClass groundAt(const SunOcclusion& o, glm::vec3 at, float y = 1.0f) {
    const glm::vec3 p[3] = {at + glm::vec3(-0.2f, 0, 0.2f), at + glm::vec3(0.2f, 0, 0.2f), at + glm::vec3(0, 0, -0.2f)};
    const glm::vec3 n[3] = {{0, y, 0}, {0, y, 0}, {0, y, 0}};
    return o.classify(p, n);
}

TEST(SunOcclusion, TellsWhatTheRoofWhollyShadesFromWhatTheSunWhollyReachesAndTheEdgeBetween) {
    // As the view's shadowed box has it: 0.22 m along the normal, a 0.3 m filter, bias 0.27 to 1.3 m.
    const SunLookup lookup{0.22f, 0.3f, 0.27f, 1.3f};
    const SunOcclusion overhead(roofOverGround(), {0, -1, 0}, lookup);
    const SunOcclusion slanting(roofOverGround(), glm::normalize(glm::vec3(1, -1, 0)), lookup);
    const struct {
        const char* what;
        const SunOcclusion& sun;
        glm::vec3 at;
        float normalY;
        SunClass expected;
    } cases[] = {
        {"under the middle of the roof", overhead, {0, 0, 0}, 1, SunClass::Shadowed},
        {"in the open", overhead, {8, 0, 8}, 1, SunClass::Lit},
        {"across the shadow's edge", overhead, {2, 0, 0}, 1, SunClass::Edge},
        {"outside the edge within the lookup's reach", overhead, {2.35f, 0, 0}, 1, SunClass::Edge},
        {"on the roof, its own surface no shadow", overhead, {0, 3.1f, 0}, 1, SunClass::Lit},
        {"turned from the sun", overhead, {8, 0, 8}, -1, SunClass::Shadowed},
        {"beyond the casters' map", overhead, {300, 0, 0}, 1, SunClass::Lit},
        {"the slanting sun's shadow, moved 3 m along", slanting, {3, 0, 0}, 1, SunClass::Shadowed},
        {"under the roof, lit by the slanting sun", slanting, {-1.2f, 0, 0}, 1, SunClass::Lit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(int(groundAt(c.sun, c.at, c.normalY)), int(c.expected));
    }
}

TEST(SunOcclusion, ACasterThinnerThanATexelStillKeepsTheGroundUnderItFromCountingAsLit) {
    // A 2 cm rod 2 m up: too thin to cover a texel's centre, but the lookup may meet it.
    const std::vector<SunCaster> rod = {
        {MeshBuilder::box({4, 0.02f, 0.02f}), glm::translate(glm::mat4(1.0f), {0, 2, 0})},
        {MeshBuilder::plane(40, 40), glm::mat4(1.0f)}};
    const SunOcclusion o(rod, {0, -1, 0}, SunLookup{0.22f, 0.3f, 0.27f, 1.3f});
    EXPECT_EQ(int(groundAt(o, {0, 0, 0})), int(SunClass::Edge));
    EXPECT_EQ(int(groundAt(o, {0, 0, 3})), int(SunClass::Lit));
}

}  // namespace
}  // namespace eng
