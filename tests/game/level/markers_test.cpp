// Guidance: where a marker's indicator goes for a target ahead, to the side, above and behind,
// its distance label, the target reached for good, and the goal trigger.
#include "game/level/markers.h"

#include <gtest/gtest.h>

#include "content/house/house_layout.h"
#include "content/levels/level_table.h"
#include "engine/controls/first_person_controller.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/level/marker_handler.h"
#include "tests/game/level/level_fixture.h"

namespace {

TEST(Markers, TheIndicatorIsClampedInsideTheScreensEdges) {
    const glm::vec2 screen(1920.0f, 1080.0f), half(28.0f, 28.0f);
    const struct {
        glm::vec2 projected, placed;
    } cases[] = {
        {{960.0f, 540.0f}, {960.0f, 540.0f}},    // ahead: over the target
        {{5000.0f, 600.0f}, {1892.0f, 600.0f}},  // far right: hw from the right edge, at its height
        {{800.0f, 3000.0f}, {800.0f, 1052.0f}},  // above: hh below the top
        {{-400.0f, -90.0f}, {28.0f, 28.0f}},     // off the bottom-left corner
    };
    for (const auto& c : cases) EXPECT_EQ(Markers::Place(c.projected, screen, half), c.placed);
    EXPECT_EQ(Markers::DistanceLabel(12.6f), "13m");
    EXPECT_EQ(Markers::DistanceLabel(0.4f), "0m");
    EXPECT_EQ(Markers::DistanceLabel(1234.4f), "1234m");
}

// The first level's goal at the gate carries a marker; the player looks at it from the spawn.
struct MarkerWorld : LevelWorld {
    MarkerWorld() {
        play(0);
        confirm();
        frames(2);
    }
    eng::GameObject& indicator() { return *engine.findPath("WayPointCanvas/WayPoint/MarkerPointMarker"); }
    eng::GameObject& player() { return *engine.findPath("Player"); }
    glm::vec2 indicatorCentre() {
        const eng::UiRect r = indicator().getComponent<eng::RectTransform>()->windowRect();
        return {r.center().x, 1080.0f - r.center().y};  // from the bottom-left, as projected
    }
    void face(float yaw, float pitch = 0.0f) {
        player().getComponent<eng::FirstPersonController>()->setView(yaw, pitch);
        frames(2);
    }
};

TEST(Markers, AheadTheIndicatorSitsOverTheTargetWithItsDistance) {
    MarkerWorld w;
    w.face(180.0f);  // down the hall to the front door and the gate beyond
    ASSERT_TRUE(w.indicator().activeInHierarchy());
    const glm::vec3 target = w.engine.findPath("Goals/Gate/MarkerPoint")->transform().position();
    const glm::vec3 projected = eng::Camera::main()->worldToScreenPoint(target);
    EXPECT_NEAR(w.indicatorCentre().x, projected.x, 2.0f);
    EXPECT_NEAR(w.indicatorCentre().y, projected.y, 2.0f);
    const float d = glm::distance(target, w.player().transform().position());
    EXPECT_EQ(w.engine.findPath("WayPointCanvas/WayPoint/MarkerPointMarker/DistancePlate/Distance")
                  ->getComponent<eng::Text>()
                  ->text,
              Markers::DistanceLabel(d));
}

TEST(Markers, ToTheSideItIsPinnedToTheEdgeAndBehindItIsHidden) {
    MarkerWorld w;
    w.face(180.0f + 80.0f);  // the gate well to the right
    ASSERT_TRUE(w.indicator().activeInHierarchy());
    const float hw = w.indicator().getComponent<eng::RectTransform>()->windowRect().width() * 0.5f;
    EXPECT_NEAR(w.indicatorCentre().x, 1920.0f - hw, 2.0f);
    w.face(0.0f);  // back to it
    EXPECT_FALSE(w.indicator().activeInHierarchy());
    w.face(180.0f);
    EXPECT_TRUE(w.indicator().activeInHierarchy());
}

TEST(Markers, DisablingHidesAtOnceAndReachingTheTargetHidesForGood) {
    MarkerWorld w;
    w.face(180.0f);
    auto* marker = w.engine.findPath("Goals/Gate/MarkerPoint")->getComponent<Markers>();
    marker->setEnabled(false);
    EXPECT_FALSE(w.indicator().activeInHierarchy());
    marker->setEnabled(true);
    w.frames(1);
    EXPECT_TRUE(w.indicator().activeInHierarchy());
    // Within a metre of the point: gone, and walking away does not bring it back.
    w.player().transform().setPosition(marker->transform().position() - glm::vec3(0.0f, 0.5f, 0.0f));
    w.frames(1);
    EXPECT_TRUE(marker->IsIndicatorOffTheScreen);
    EXPECT_FALSE(w.indicator().activeInHierarchy());
    w.player().transform().setPosition(level::shippedLevelTable().levels[0].spawn->position);
    w.frames(3);
    EXPECT_FALSE(w.indicator().activeInHierarchy());
}

// A catch or a rescue shot draws through a camera of its own: no indicator over it, and it comes
// back with the player's view.
TEST(Markers, NoIndicatorIsDrawnOverACutscene) {
    MarkerWorld w;
    w.face(180.0f);
    ASSERT_TRUE(w.indicator().activeInHierarchy());
    eng::GameObject& playerCamera = eng::Camera::main()->gameObject();
    eng::GameObject& shot = w.player().scene().create("CatchCam");
    shot.transform().setPosition({0.0f, 2.0f, 0.0f});
    shot.addComponent<eng::Camera>().depth = 5.0f;
    w.frames(1);
    EXPECT_FALSE(w.indicator().activeInHierarchy()) << "a cutscene camera drawing over the player's";
    playerCamera.setActive(false);
    w.frames(1);
    EXPECT_FALSE(w.indicator().activeInHierarchy()) << "the player's camera switched off";
    playerCamera.setActive(true);
    shot.setActive(false);
    w.frames(1);
    EXPECT_TRUE(w.indicator().activeInHierarchy());
}

// The player is looked up once and kept: another object taking the "Player" tag, or a new player
// made in its place, is measured from on the next frame.
TEST(Markers, TheDistanceFollowsTheObjectTaggedPlayer) {
    MarkerWorld w;
    w.face(180.0f);
    auto distance = [&] {
        return w.engine.findPath("WayPointCanvas/WayPoint/MarkerPointMarker/DistancePlate/Distance")
            ->getComponent<eng::Text>()
            ->text;
    };
    const glm::vec3 target = w.engine.findPath("Goals/Gate/MarkerPoint")->transform().position();
    eng::GameObject& standIn = w.player().scene().create("StandIn");
    standIn.transform().setPosition(target + glm::vec3(0.0f, 0.0f, 7.0f));
    standIn.setTag("Player");
    w.player().setTag("Untagged");
    w.frames(1);
    EXPECT_EQ(distance(), "7m");

    eng::destroy(&standIn);
    eng::GameObject& again = w.player().scene().create("PlayerAgain");
    again.transform().setPosition(target + glm::vec3(0.0f, 0.0f, 12.0f));
    again.setTag("Player");
    w.frames(2);  // the stand-in goes at the end of the first
    EXPECT_EQ(distance(), "12m");
}

// The label is made again only when the whole metres change: it must follow the player the frame
// they cross a metre, and come back if something else wrote over it; the indicator keeps over a
// target that moves.
TEST(Markers, TheLabelAndTheIndicatorFollowTheFrameSomethingMoves) {
    MarkerWorld w;
    w.face(180.0f);
    eng::Text& label = *w.engine.findPath("WayPointCanvas/WayPoint/MarkerPointMarker/DistancePlate/Distance")
                            ->getComponent<eng::Text>();
    eng::GameObject& point = *w.engine.findPath("Goals/Gate/MarkerPoint");
    const glm::vec3 target = point.transform().position();
    auto standAt = [&](float metres) {
        w.player().transform().setPosition(target + glm::vec3(0.0f, 0.0f, metres));
        w.frames(1);
        return label.text;
    };
    EXPECT_EQ(standAt(6.2f), "6m");
    EXPECT_EQ(standAt(6.4f), "6m");
    EXPECT_EQ(standAt(6.6f), "7m");
    label.setText("?");
    w.frames(1);
    EXPECT_EQ(label.text, "7m");

    w.face(180.0f);
    const glm::vec3 before = eng::Camera::main()->worldToScreenPoint(target);
    point.transform().setPosition(target + glm::vec3(1.0f, 0.5f, 0.0f));
    w.frames(1);
    const glm::vec3 after = eng::Camera::main()->worldToScreenPoint(point.transform().position());
    ASSERT_GT(glm::distance(glm::vec2(before), glm::vec2(after)), 20.0f);
    EXPECT_NEAR(w.indicatorCentre().x, after.x, 2.0f);
    EXPECT_NEAR(w.indicatorCentre().y, after.y, 2.0f);
}

TEST(MarkerHandler, OnlyThePlayerEnteringTheGoalCompletesTheLevel) {
    MarkerWorld w;
    auto* goal = w.engine.findPath("Goals/Gate")->getComponent<MarkerHandler>();
    eng::GameObject* monster = w.engine.findPath("TestSausages/Level01/Sausage0");
    goal->onTriggerEnter(*monster);
    EXPECT_FALSE(w.ui().outcomeDecided());
    goal->onTriggerEnter(w.player());
    EXPECT_TRUE(w.active("Panels/LevelCompletePanel"));
}

}  // namespace
