// What a wall drawn into the coarse depth hides, and everything it must not call hidden: what is
// beside it, in front of it, reaching past its edge or the near plane, or behind a wall seen from
// its back (which the view culls).
#include "engine/render/coarse_depth.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {
namespace {

// An eye at the origin looking down -Z, 70° high, in a 4:3 picture.
glm::mat4 viewProjection() {
    return glm::perspective(glm::radians(70.0f), 4.0f / 3.0f, 0.1f, 200.0f) *
           glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
}

// A wall across the view at depth `z` from x0 to x1 and y -3..3, facing the eye (or away).
void addWall(CoarseDepth& d, float z, float x0, float x1, bool facingEye = true) {
    const glm::vec3 a{x0, -3, z}, b{x1, -3, z}, c{x1, 3, z}, e{x0, 3, z};
    const glm::vec3 front[4] = {a, b, c, e}, back[4] = {a, e, c, b};
    d.addSurface(facingEye ? front : back, 4);
}

TEST(CoarseDepth, HidesOnlyWhatIsWhollyBehindASurfaceDrawnFacingTheEye) {
    const glm::vec3 half(0.5f);
    const struct {
        const char* what;
        bool facingEye;
        glm::vec3 boxCentre;
        bool hidden;
    } cases[] = {
        {"behind the wall", true, {0, 0, -10}, true},
        {"far behind it", true, {1, 1, -80}, true},
        {"in front of it", true, {0, 0, -3}, false},
        {"through it", true, {0, 0, -5}, false},
        {"beside it, past its edge", true, {8, 0, -10}, false},
        {"reaching past its edge", true, {5.8f, 0, -10}, false},
        {"reaching over its top", true, {0, 6.5f, -10}, false},
        {"behind a wall seen from its back", false, {0, 0, -10}, false},
        {"at the eye", true, {0, 0, -0.2f}, false},
        {"behind the eye", true, {0, 0, 5}, false},
    };
    for (const auto& c : cases) {
        CoarseDepth d;
        d.begin(viewProjection(), 0.1f, 64, 48);
        addWall(d, -5, -3, 3, c.facingEye);
        d.finish();
        EXPECT_EQ(d.hidden(c.boxCentre - half, c.boxCentre + half), c.hidden) << c.what;
    }
}

// Pixels count only where one surface covers all of them: two walls that meet leave the pixels
// along their seam empty (as two triangles of a square would, given apart), and a wall cut by the
// near plane adds nothing at all.
TEST(CoarseDepth, LeavesPixelsEmptyWhereNoSingleSurfaceCoversThemWhole) {
    CoarseDepth d;
    d.begin(viewProjection(), 0.1f, 64, 48);
    addWall(d, -5, -3, 0.013f);
    addWall(d, -5, 0.013f, 3);
    d.finish();
    int filled = 0;
    for (float q : d.nearness()) filled += q > 0.0f;
    EXPECT_GT(filled, 500) << "most of the two walls";
    const glm::vec3 seam{0.013f, 0, -10};
    EXPECT_FALSE(d.hidden(seam - glm::vec3(0.05f), seam + glm::vec3(0.05f))) << "a thin box behind the seam";
    EXPECT_TRUE(d.hidden(glm::vec3(-1.5f, -0.5f, -10.5f), glm::vec3(-0.5f, 0.5f, -9.5f))) << "away from the seam";

    CoarseDepth cut;
    cut.begin(viewProjection(), 0.1f, 64, 48);
    const glm::vec3 behindEye[3] = {{-3, -3, 1}, {3, -3, -5}, {3, 3, -5}};  // one corner behind the eye
    cut.addSurface(behindEye, 3);
    cut.finish();
    for (float q : cut.nearness()) ASSERT_EQ(q, 0.0f);
}

}  // namespace
}  // namespace eng
