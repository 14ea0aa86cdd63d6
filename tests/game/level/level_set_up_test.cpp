// The level set-up on the real level objects: the objective comes first, OK starts the level at
// its spawn point, the index-based adjustments, the walk speed per mode, the opening cutscene's
// delay, and the kill count that completes a level exactly once.
#include <gtest/gtest.h>

#include "content/house/house_layout.h"
#include "content/levels/level_table.h"
#include "engine/controls/first_person_controller.h"
#include "engine/platform/log.h"
#include "engine/scene/transform.h"
#include "tests/game/level/level_fixture.h"

namespace {

TEST(LevelSetUp, TheObjectiveComesFirstAndOkPlacesThePlayerAtTheLevelsSpawnPoint) {
    LevelWorld w;
    w.play(6);
    EXPECT_TRUE(w.active("Panels/ObjectivePanel"));
    EXPECT_FALSE(w.active("Player"));
    EXPECT_FALSE(w.active("TimeHandler"));
    EXPECT_FALSE(w.hudShown());
    EXPECT_EQ(w.audio->musicClip(), "GamePlayClip");
    w.confirm();
    EXPECT_FALSE(w.active("Panels/ObjectivePanel"));
    EXPECT_FALSE(w.active("TempCam"));
    ASSERT_TRUE(w.active("Player"));
    EXPECT_TRUE(w.active("Player/PlayerCamera"));
    EXPECT_TRUE(w.active("TimeHandler"));
    EXPECT_TRUE(w.active("Levels/Level07"));
    EXPECT_FALSE(w.active("Levels/Level06"));
    EXPECT_TRUE(w.gph().controlsCanvas()->enabled());
    EXPECT_TRUE(w.hudShown());
    for (int k = 0; k < kTestSausages; ++k) EXPECT_TRUE(w.active("TestSausages/Level07/Sausage" + std::to_string(k)));
    EXPECT_FALSE(w.active("TestSausages/Level08/Sausage0"));
    const glm::vec3 at = w.engine.findPath("Player")->transform().position();
    EXPECT_LT(glm::distance(at, level::shippedLevelTable().levels[6].spawn->position), 0.05f);
}

struct IndexCase {
    int index;
    bool doorLocked, vanDoorShown, particlesShown, vanShown;
};

class LevelStartAdjusts : public ::testing::TestWithParam<IndexCase> {};

TEST_P(LevelStartAdjusts, TheSharedObjectsByLevelIndex) {
    const IndexCase c = GetParam();
    LevelWorld w;
    w.play(c.index);
    w.gph().LevelStart();
    EXPECT_EQ(w.engine.findPath("LockedDoor")->tag(), c.doorLocked ? "LockedDoor" : "Untagged");
    EXPECT_EQ(w.active("VanLockedDoor"), c.vanDoorShown);
    EXPECT_EQ(w.active("Effects/PlayerParticles0"), c.particlesShown);
    EXPECT_EQ(w.active("Effects/PlayerParticles1"), c.particlesShown);
    EXPECT_EQ(w.active("Van"), c.vanShown);
}

INSTANTIATE_TEST_SUITE_P(
    Indices, LevelStartAdjusts,
    ::testing::Values(IndexCase{0, true, true, true, true}, IndexCase{4, true, true, false, true},
                      IndexCase{5, false, true, false, true}, IndexCase{6, false, true, false, true},
                      IndexCase{7, false, false, true, true}, IndexCase{12, false, false, true, true},
                      IndexCase{13, false, false, true, false}, IndexCase{14, false, false, true, false}));

// The switches are the level table's: a designer's table that turns the first level's the other
// way round plays it so.
TEST(LevelSetUp, TheSharedObjectsFollowTheLevelsEntryInADesignersTable) {
    LevelWorld w;
    const std::string file = eng::DataPaths::current()->directory() + "/levels.json";
    nlohmann::json table = nlohmann::json::parse(std::ifstream(file));
    nlohmann::json& first = table["levels"][0];
    first["StudyLocked"] = false;
    first["VanDoorLocked"] = false;
    first["YardEffects"] = false;
    first["SecondVan"] = false;
    std::ofstream(file) << table.dump();
    w.play(0);
    w.gph().LevelStart();
    EXPECT_EQ(w.engine.findPath("LockedDoor")->tag(), "Untagged");
    EXPECT_FALSE(w.active("VanLockedDoor"));
    EXPECT_FALSE(w.active("Effects/PlayerParticles0"));
    EXPECT_FALSE(w.active("Van"));
}

TEST(LevelSetUp, WalkSpeedIsTenInNormalModeAndFifteenInHard) {
    for (int mode : {0, 1}) {
        LevelWorld w;
        w.play(0, mode);
        w.confirm();
        auto* fpc = w.engine.findPath("Player")->getComponent<eng::FirstPersonController>();
        EXPECT_FLOAT_EQ(fpc->walkSpeed, mode == 0 ? 10.0f : 15.0f);
    }
}

TEST(LevelSetUp, AnOpeningCutsceneHoldsThePlayerAndTheClockUntilItEnds) {
    LevelWorld w;
    w.play(3);  // opens with a 6 s flight over the back yard
    w.confirm();
    EXPECT_TRUE(w.active("Cutscenes/Level04Start"));
    EXPECT_FALSE(w.active("Player"));
    EXPECT_FALSE(w.active("TimeHandler"));
    // The level's own objects wake with the shot, which shows them.
    EXPECT_TRUE(w.active("Goals/Shed"));
    // Walk speed and the adjustments are in place from the start of the cutscene.
    EXPECT_FLOAT_EQ(w.engine.findPath("Player")->getComponent<eng::FirstPersonController>()->walkSpeed, 10.0f);
    w.seconds(5.5);
    EXPECT_FALSE(w.active("Player"));
    w.seconds(0.6);
    EXPECT_FALSE(w.active("Cutscenes/Level04Start"));
    EXPECT_TRUE(w.active("Player"));
    EXPECT_TRUE(w.active("TimeHandler"));
    EXPECT_TRUE(w.active("Goals/Shed"));
}

TEST(LevelSetUp, TheKillThatReachesTheCountCompletesTheLevelOnceFiveSecondsLater) {
    LevelWorld w;
    w.play(8);
    w.confirm();
    w.gph().OnSausageDie();
    w.gph().OnSausageDie();
    EXPECT_FALSE(w.ui().outcomeDecided());
    w.gph().OnSausageDie();
    EXPECT_EQ(w.ui().outcomeName(), "complete");
    w.seconds(4.8);
    EXPECT_FALSE(w.active("Panels/LevelCompletePanel"));
    // A kill past the count (an enemy the level does not list) asks for nothing more.
    w.gph().OnSausageDie();
    w.seconds(0.4);
    EXPECT_TRUE(w.active("Panels/LevelCompletePanel"));
    EXPECT_EQ(w.gph().DeadSausageCount, 4);
    int completes = 0;
    for (const auto& e : w.sink.events) completes += e.status == ProgressionStatus::Complete;
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(GameData::shared().LevelCompletedM0, 0);  // level 9 was not the furthest unlocked
}

TEST(LevelSetUp, OkWorksOnceEvenWhilePressedAgainDuringTheClosingTween) {
    LevelWorld w;
    w.play(0);
    auto& objective = *ObjectiveHandler::Instance;
    objective.ObjectPannelOKBtnClick();
    w.frames(3);
    objective.ObjectPannelOKBtnClick();
    w.seconds(0.5);
    EXPECT_TRUE(w.active("Player"));
    EXPECT_EQ(w.countLog("OK pressed again, ignored"), 1);
    // One LevelStart: the timer started once and the goal of the level is up.
    EXPECT_TRUE(w.active("Goals/Gate"));
}

}  // namespace
