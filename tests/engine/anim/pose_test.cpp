#include "engine/anim/pose.h"

#include <gtest/gtest.h>

#include "engine/scene/transform.h"

using namespace eng;

namespace {

void expectSameQuat(glm::quat want, glm::quat got, glm::vec3 euler) {
    // Exactly: a pose turned by a part's angles must match what a transform given them shows.
    EXPECT_EQ(want.w, got.w) << euler.x << " " << euler.y << " " << euler.z;
    EXPECT_EQ(want.x, got.x) << euler.x << " " << euler.y << " " << euler.z;
    EXPECT_EQ(want.y, got.y) << euler.x << " " << euler.y << " " << euler.z;
    EXPECT_EQ(want.z, got.z) << euler.x << " " << euler.y << " " << euler.z;
}

}  // namespace

// Single-axis and two-axis turns (what the walk and idle poses use) as well as all three at once
// give the yaw-pitch-roll rotation, on a part at rest and on one already turned.
TEST(PoseTest, RotateMatchesTheTransformsEulerRotation) {
    const glm::vec3 cases[] = {{0, 0, 0},      {25, 0, 0},     {-45, 0, 0},  {0, 30, 0},       {0, 0, -12},
                               {-14, 3.5f, 0}, {3, 0, 2},      {0, 40, -7},  {85, -20, 12.5f}, {-90, 180, 45},
                               {1e-3f, 0, 0},  {0, -1e-3f, 0}, {360, 0, 720}};
    const glm::quat turned = Transform::fromEuler({10, -35, 5});
    for (const glm::vec3& euler : cases) {
        Pose rest;
        rest.rotate(RigPart::LeftArm, euler);
        expectSameQuat(Transform::fromEuler(euler), rest[RigPart::LeftArm].rotation, euler);

        Pose onTop;
        onTop[RigPart::Head].rotation = turned;
        onTop.rotate(RigPart::Head, euler);
        expectSameQuat(turned * Transform::fromEuler(euler), onTop[RigPart::Head].rotation, euler);
        EXPECT_EQ(glm::quat(1, 0, 0, 0), onTop[RigPart::Body].rotation);  // other parts untouched
    }
}
