// Walking about the house as a player does, with the movement input that `goto` gives: through
// every doorway both ways, past the open front door's leaves, and between places all over the
// navigation mesh, the player never gets held in one place.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "content/house/house_layout.h"
#include "engine/controls/player_controls.h"
#include "engine/nav/nav_mesh.h"
#include "tests/game/characters/gameplay_fixture.h"

namespace {

// The first level whose study door opens like the others.
constexpr int kOpenStudyLevel = 5;
constexpr float kStuckRadius = 0.3f;   // metres: moving less than this...
constexpr double kStuckSeconds = 2.0;  // ...for this long while walking is being held

// Runs the script commands as the test driver does and watches every frame of a walk: where the
// player stood still the longest while the movement input was held.
class WalkWatch : public testsupport::SceneDriver {
public:
    explicit WalkWatch(GamePlayWorld& w) : SceneDriver(w.engine), w_(w) {}

    bool runUntil(const std::function<bool()>& done, double timeoutSeconds) override {
        return SceneDriver::runUntil(
            [&] {
                watch();
                return done();
            },
            timeoutSeconds);
    }
    // The longest stand-still seen, and where.
    double longest = 0.0;
    glm::vec3 heldAt{0.0f};

private:
    void watch() {
        const glm::vec3 p = w_.player().transform().position();
        const double now = w_.engine.time().time;
        const bool walking = glm::length(eng::InputSystem::find()->virtualMove()) > 0.0f;
        if (!walking || glm::distance(p, anchor_) > kStuckRadius) {
            anchor_ = p;
            since_ = now;
        } else if (now - since_ > longest) {
            longest = now - since_;
            heldAt = anchor_;
        }
    }
    GamePlayWorld& w_;
    glm::vec3 anchor_{1e9f};
    double since_ = 0.0;
};

// A level with nobody to catch the walker and no clock to end the walks: its monsters and its
// timer are sent away once play has begun.
struct EmptyHouse {
    explicit EmptyHouse(int level) {
        eng::installPlayerControls(w.engine);  // goto, as the program has it
        w.begin(level);
        for (const auto& m : GamePlayHandler::instance->current().Sausages) m->setActive(false);
        GamePlayHandler::instance->TimeHandler->setActive(false);
        target = &w.engine.scenes().activeScene()->create("WalkTarget");
    }
    // Walks with `goto` to the floor point `to`.
    eng::CommandResult walkTo(glm::vec3 to, double timeout = 20.0) {
        target->transform().setPosition(to);
        return watch.run({"goto", "WalkTarget", std::to_string(timeout)});
    }
    void standAt(glm::vec3 at) {
        w.player().transform().setPosition(at);
        w.frames(2);
    }
    std::string where() const {
        std::ostringstream s;
        s << "held " << watch.longest << " s at (" << watch.heldAt.x << ", " << watch.heldAt.z << ")";
        return s.str();
    }
    GamePlayWorld w;
    WalkWatch watch{w};
    eng::GameObject* target = nullptr;
};

}  // namespace

TEST(HouseWalks, TheWayFromTheKitchenThroughTheOpenFrontDoorToTheVanIsClear) {
    // The fridge, back into the hall by the kitchen door, the front door swinging open, the van.
    EmptyHouse h(2);
    for (const char* name : {"Furniture/Fridge", "Doors/KitchenDoor", "Doors/FrontDoor", "SausageVan"}) {
        const eng::CommandResult r = h.watch.run({"goto", name, "60"});
        ASSERT_TRUE(r.ok) << name << ": " << r.error << "; " << h.where();
    }
    EXPECT_LT(h.watch.longest, kStuckSeconds) << h.where();
}

TEST(HouseWalks, EveryDoorwayIsWalkedThroughBothWaysStraightOrFromTheSide) {
    EmptyHouse h(kOpenStudyLevel);
    const house::Doorway* doorways[] = {&house::kFrontDoor,   &house::kBackDoor,    &house::kLivingRoomDoor,
                                        &house::kBedroomDoor, &house::kKitchenDoor, &house::kStudyDoor};
    for (const house::Doorway* d : doorways) {
        // Across the doorway, and along its wall.
        const glm::vec3 across = d->wallAlongX ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        const glm::vec3 along = d->wallAlongX ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        for (float side : {1.0f, -1.0f})
            for (float offset : {0.0f, 1.6f, -1.6f}) {
                SCOPED_TRACE(testing::Message() << "doorway at (" << d->center.x << ", " << d->center.z
                                                << ") from side " << side << ", " << offset << " m along the wall");
                // Each walk starts on this side, close to the wall, off to one side of the opening,
                // where an open leaf stands.
                const glm::vec3 from = d->center + across * (side * 0.9f) + along * offset;
                const glm::vec3 to = d->center - across * (side * 2.5f);
                glm::vec3 start;
                ASSERT_TRUE(eng::NavMesh::current()->samplePosition(from, 1.0f, start));
                h.standAt(start);
                const eng::CommandResult r = h.walkTo(to, 6.0);
                EXPECT_TRUE(r.ok) << r.error << "; " << h.where();
                const glm::vec3 p = h.w.player().transform().position();
                EXPECT_LT(glm::dot(p - d->center, across) * side, -1.0f) << "got through";
            }
    }
    EXPECT_LT(h.watch.longest, kStuckSeconds) << h.where();
}

TEST(HouseWalks, AWalkerMakesProgressBetweenPlacesAllOverTheNavigationMesh) {
    EmptyHouse h(kOpenStudyLevel);
    eng::NavMesh* nav = eng::NavMesh::current();
    std::mt19937 random(23);
    // Half the stops in the house, half in the yard round it.
    std::uniform_real_distribution<float> houseX(house::kWest, house::kEast), houseZ(house::kBack, house::kFront);
    std::uniform_real_distribution<float> yardX(house::kYardWest, house::kYardEast),
        yardZ(house::kYardNorth, house::kYardSouth);
    int walks = 0;
    for (int i = 0; i < 300; ++i) {
        const glm::vec3 pick =
            i % 2 ? glm::vec3(houseX(random), 0.0f, houseZ(random)) : glm::vec3(yardX(random), 0.0f, yardZ(random));
        glm::vec3 to;
        if (!nav->samplePosition(pick, 1.5f, to)) continue;
        const std::vector<glm::vec3> route = nav->findPath(h.w.player().transform().position(), to);
        if (route.empty() || glm::distance(route.back(), to) > 0.5f) continue;  // on an island of its own
        const eng::CommandResult r = h.walkTo(to, 40.0);
        EXPECT_TRUE(r.ok) << "walk " << i << " to (" << to.x << ", " << to.z << "): " << r.error << "; " << h.where();
        ++walks;
    }
    EXPECT_GE(walks, 200);
    EXPECT_LT(h.watch.longest, kStuckSeconds) << h.where();
}
