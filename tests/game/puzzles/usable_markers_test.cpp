// The usable things in the shipped scene: the level that asks for one points the player at it
// with a marker, and no other level does.
#include <gtest/gtest.h>

#include "game/level/markers.h"
#include "tests/game/characters/gameplay_fixture.h"

namespace {

// The level goes to play, and the two names are scene paths to which the test adds the marker's
// child object.
struct UsableCase {
    int level;
    const char* thing;
    const char* other;
};

class UsableMarker : public ::testing::TestWithParam<UsableCase> {};

TEST_P(UsableMarker, ShowsOverTheThingWithItsDistanceOnlyInItsLevel) {
    const UsableCase c = GetParam();
    GamePlayWorld w;
    w.play(c.level);
    eng::GameObject* aim = w.object(std::string(c.thing) + "/MarkerPoint");
    ASSERT_NE(aim, nullptr);
    // Turns the player towards the marker before the frames that update it.
    w.player().getComponent<eng::FirstPersonController>()->lookAt(aim->transform().position());
    w.frames(2);
    auto* marker = aim->getComponent<Markers>();
    ASSERT_TRUE(marker && marker->WayPoint);
    EXPECT_TRUE(marker->WayPoint->activeInHierarchy());
    const float d = glm::distance(aim->transform().position(), w.player().transform().position());
    // The expected text comes from the same label function, so this checks the measured distance,
    // not the wording.
    EXPECT_EQ(marker->Distance->text, Markers::DistanceLabel(d));
    EXPECT_GT(d, 3.0f) << "the spawn point is a walk away from the thing";

    auto* asleep = w.object(std::string(c.other) + "/MarkerPoint")->getComponent<Markers>();
    // A marker that never got a way point counts as hidden too.
    EXPECT_FALSE(asleep->WayPoint && asleep->WayPoint->activeInHierarchy());
}

// The rows swap the two things, so each is checked both shown and hidden.
INSTANTIATE_TEST_SUITE_P(Levels, UsableMarker,
                         ::testing::Values(UsableCase{1, "Interactables/Radio", "Interactables/FuseBox"},
                                           UsableCase{5, "Interactables/FuseBox", "Interactables/Radio"}));

}  // namespace
