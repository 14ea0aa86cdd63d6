// The "goto" and "aim" script commands, driving a real player through input, physics and the
// navigation mesh.
#include <string>
#include <vector>

#include "engine/controls/first_person_controller.h"
#include "engine/controls/player_controls.h"
#include "engine/input/input_system.h"
#include "engine/physics/character_capsule.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/nav/nav_test_scene.h"
#include "tests/support/scene_driver.h"

namespace nav_test {
namespace {

using eng::CommandResult;

// A command runs to its end inside run(), and the engine's frames pass during that call, so a test
// can measure a walk by reading the engine's clock before and after it.
class CommandScene : public NavScene {
protected:
    CommandScene() {
        engine.addSubsystem<eng::InputSystem>();
        engine.addSubsystem<eng::PhysicsWorld>();
        engine.addSubsystem<eng::NavigationSystem>();
        eng::installPlayerControls(engine);
    }
    CommandResult run(const std::vector<std::string>& words) { return drive.run(words); }
    // The wall across x = 0, the player west of it facing north (-Z), goals east of it.
    void buildLevel(std::function<void(eng::Scene&)> extra = {}) {
        // The extra step is captured by value, so the recipe does not depend on this function's
        // parameter staying alive.
        load([this, extra](eng::Scene& s) {
            wall(s);
            auto& goal = box(s, "Goal", {4, 1, 0}, {1.5f, 2, 1.5f});
            // As a trigger the goal is a volume to walk into, and being inside it is what counts
            // as arrival.
            goal.getComponent<eng::BoxCollider>()->isTrigger = true;
            // No collider here, so goto has no volume to aim for and goes by distance instead.
            s.create("Marker").transform().setPosition({4, 0, -4});
            player = &s.create("Player");
            player->transform().setPosition({-4, 0, 0});
            player->addComponent<eng::CharacterCapsule>();
            fpc = &player->addComponent<eng::FirstPersonController>();
            s.create("Camera", player).transform().setLocalPosition({0, 1.6f, 0});
            if (extra) extra(s);
        });
        drive.frames(2);
    }
    // Initialised before the constructor's body runs, so the driver is made while the subsystems
    // above are not yet added.
    testsupport::SceneDriver drive{engine};
    // Both pointers are set by buildLevel and stay null in a test that loads a scene of its own.
    eng::GameObject* player = nullptr;
    eng::FirstPersonController* fpc = nullptr;
};

TEST_F(CommandScene, GotoWalksAroundTheWallIntoTheVolume) {
    buildLevel();
    const double before = engine.time().time;
    CommandResult r = run({"goto", "Goal"});
    ASSERT_TRUE(r.ok) << r.error;
    auto* physics = engine.subsystem<eng::PhysicsWorld>();
    EXPECT_TRUE(physics->isInsideTrigger(*engine.find("Goal"), *player));
    // Around the wall's end at walking speed: longer than the straight 8 units would take.
    const double took = engine.time().time - before;
    // With the wall ending at |z| = 6, the way from (-4, 0) by (0, 6) to the volume's nearest
    // corner (3.25, 0.75) is about 7.2 + 6.2 = 13.4 units, so 12 rules out a straight walk and 30
    // leaves room for a wide turn.
    EXPECT_GT(took, 12.0 / fpc->walkSpeed);
    EXPECT_LT(took, 30.0 / fpc->walkSpeed);
    // A stick left pushed would keep the player walking after the command has returned.
    EXPECT_EQ(engine.subsystem<eng::InputSystem>()->virtualMove(), glm::vec2(0, 0)) << "the stick is let go";
}

TEST_F(CommandScene, GotoUsesAVolumeOnAChildObject) {
    buildLevel([](eng::Scene& s) {
        auto& van = s.create("Van");
        van.transform().setPosition({5, 0, 5});
        auto& zone = s.create("Zone", &van);
        // In the world the volume is centred on (3, 1, 5) and ends at x = 3.75. Stopping within 1
        // unit of the van's own position would mean x = 4 or more, outside it, so the test tells
        // the two goals apart.
        zone.transform().setLocalPosition({-2, 1, 0});  // the volume stands beside the van
        auto& c = zone.addComponent<eng::BoxCollider>();
        c.size = {1.5f, 2, 1.5f};
        c.isTrigger = true;
    });
    CommandResult r = run({"goto", "Van"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(engine.subsystem<eng::PhysicsWorld>()->isInsideTrigger(*engine.find("Zone"), *player));
}

TEST_F(CommandScene, GotoWithoutAVolumeStopsWithinOneUnit) {
    buildLevel();
    CommandResult r = run({"goto", "Marker", "30"});
    ASSERT_TRUE(r.ok) << r.error;
    // This must match Marker's place in buildLevel. Height is dropped, so the distance is measured
    // along the floor.
    glm::vec3 d = player->transform().position() - glm::vec3(4, 0, -4);
    EXPECT_LE(glm::length(glm::vec2(d.x, d.z)), 1.0f);
}

TEST_F(CommandScene, GotoFailsClearly) {
    buildLevel([](eng::Scene& s) {
        // A closed box around a marker: no way in.
        s.create("Shut").transform().setPosition({-6, 0, 7});
        // The four sides overlap at the corners and their outer faces are at least 1.6 units from
        // the marker, so a player outside cannot come within the 1 unit that counts as arrival.
        box(s, "N", {-6, 1.5f, 5.5f}, {3.4f, 3, 0.2f});
        box(s, "S", {-6, 1.5f, 8.5f}, {3.4f, 3, 0.2f});
        box(s, "E", {-4.4f, 1.5f, 7}, {0.2f, 3, 3.2f});
        box(s, "W", {-7.6f, 1.5f, 7}, {0.2f, 3, 3.2f});
    });
    struct Case {
        std::vector<std::string> words;
        std::string fragment;
    };
    // Fragments are searched for within the error, so text around them may change but their
    // wording may not. 1e308 still fits in a double and reads as a number; it is the limit of a
    // day that refuses it.
    const Case cases[] = {
        {{"goto", "Shut", "2"}, "did not get within 1 unit of Shut within 2 s"},
        {{"goto", "Nobody"}, "no active object named Nobody"},
        {{"goto", "Goal", "soon"}, "time-out 'soon' is not a number of seconds"},
        {{"goto", "Goal", "-1"}, "time-out '-1' is negative"},
        {{"goto", "Goal", "0"}, "time-out '0' is no time"},
        {{"goto", "Goal", "1e308"}, "time-out '1e308' is longer than a day"},
        {{"goto"}, "usage: goto NAME [TIMEOUT]"},
        {{"aim"}, "usage: aim NAME"},
        {{"aim", "Nobody"}, "no active object named Nobody"},
    };
    for (const Case& c : cases) {
        // A command given without arguments has no second word to name the case by.
        SCOPED_TRACE(c.words.size() > 1 ? c.words[1] : c.words[0]);
        CommandResult r = run(c.words);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
    const double before = engine.time().time;
    run({"goto", "Shut", "2"});
    EXPECT_NEAR(engine.time().time - before, 2.0, 0.05) << "gives up on time";
}

// Pauses the game once the walk is under way, as the pause button or going to the background does.
class PauseAfter : public eng::Component {
    ENG_COMPONENT(PauseAfter)
public:
    int frames = 30;
    void update() override {
        // The count passes zero once, on the 30th update, and then goes negative, so the scale is
        // not set again.
        if (--frames == 0) eng::engine().time().timeScale = 0.0001f;
    }
};

TEST_F(CommandScene, GotoInAPausedGameSaysSoAtOnce) {
    buildLevel();
    engine.time().timeScale = 0.0001f;
    // Unscaled time is used because game time hardly moves at this scale.
    const double before = engine.time().unscaledTime;
    CommandResult r = run({"goto", "Goal"});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("the game is paused"), std::string::npos) << r.error;
    EXPECT_EQ(engine.time().unscaledTime, before) << "no frame was spent on the walk";

    engine.time().timeScale = 1.0f;
    // No frame runs between this and the next command, so the countdown passes during the walk
    // itself.
    player->addComponent<PauseAfter>();
    r = run({"goto", "Goal"});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("on the way to Goal: the game is paused"), std::string::npos) << r.error;
    // The first command spent no time, so the same starting point serves for the second.
    EXPECT_LT(engine.time().unscaledTime - before, 1.0) << "it stopped when the pause came, not at the time-out";
}

TEST_F(CommandScene, AimTurnsTheViewToTheObjectsCentre) {
    buildLevel();
    ASSERT_TRUE(run({"aim", "Goal"}).ok);
    // The camera is the first child buildLevel gives the player; another one created before it
    // would take this index.
    eng::GameObject* cam = player->child(0);
    const glm::vec3 eye = cam->transform().position();
    const glm::vec3 want = glm::normalize(glm::vec3(4, 1, 0) - eye);
    // The eye is 0.6 above the goal's centre and 8 away. A view turned sideways but left level
    // would give 8 / 8.022 = 0.997 and fail, so the pitch is tested too.
    EXPECT_GT(glm::dot(cam->transform().forward(), want), 0.999f);
}

TEST_F(CommandScene, WithoutAPlayerTheCommandsSaySo) {
    // The goal exists, so the missing player is the one thing left to complain of.
    load([](eng::Scene& s) { box(s, "Goal", {4, 1, 0}, {1, 1, 1}); });
    for (const char* cmd : {"goto", "aim"}) {
        CommandResult r = run({cmd, "Goal"});
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("there is no player"), std::string::npos) << r.error;
    }
}

// A player the game has taken control from (caught, in a cutscene) is not there to turn or
// walk: the commands fail, and say that the player is switched off rather than missing.
TEST_F(CommandScene, APlayerSwitchedOffByTheGameIsNamedInTheFailure) {
    buildLevel();
    const float yaw = fpc->yaw();
    player->setActive(false);
    for (const char* cmd : {"aim", "goto"}) {
        CommandResult r = run({cmd, "Goal"});
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("the player Player is inactive, so it has no control now"), std::string::npos)
            << r.error;
        // rfind from position 0 can match at the very start only, so this checks that the error
        // does not begin with the command's name.
        EXPECT_NE(r.error.rfind(std::string(cmd) + ":", 0), 0u) << "the script runner puts the command's name first";
    }
    CommandResult r = run({"look", "10", "0"});
    EXPECT_NE(r.error.find("the player Player is inactive"), std::string::npos) << r.error;
    EXPECT_FLOAT_EQ(fpc->yaw(), yaw) << "nothing turned";

    // The object is made active again first, so that the next failure comes from the controller's
    // own switch.
    player->setActive(true);
    fpc->setEnabled(false);
    r = run({"aim", "Goal"});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("controller is switched off"), std::string::npos) << r.error;
    fpc->setEnabled(true);
    EXPECT_TRUE(run({"aim", "Goal"}).ok) << "and in control again, it turns";
}

}  // namespace
}  // namespace nav_test
