// The house as a player meets it, run as the whole program headless: the level loads into the
// house with its HUD and music, the player walks from the yard into the kitchen, the monster
// comes after the player from the bedroom, and the kitchen's walls keep the player in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/house_layout.h"
#include "e2e_support.h"

namespace {

const std::vector<std::string> kHeadless{"--headless", "--fixed-step", "60", "--ad-fill", "0"};

const char* kToTheLevel =
    "until scene MainMenu 15\n"
    "press MainMenuHandler.PlayBtn\n"
    "until scene ModSelection 7\n"
    "press ModHandler.SelectMod 0\n"
    "until scene LevelSelection 2\n"
    "press LevelHandler.ChangeLevel 0\n"
    "until scene GamePlay 5\n"
    "wait 0.2\n";

glm::vec3 positionOf(const nlohmann::json& dump, const std::string& path) {
    const auto& p = dump["objects"][path]["position"];
    if (!p.is_array()) return glm::vec3(NAN);
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

float flatDistance(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(House, TheLevelOpensInTheHouseAndTheMonsterFollowsThePlayerToTheKitchen) {
    e2e::GameRun run;
    run.script(std::string(kToTheLevel) + "dump " + run.path("start.json") +
               "\n"
               "goto Fridge 40\n"
               "dump " +
               run.path("kitchen.json") +
               "\n"
               "wait 12\n"
               "dump " +
               run.path("later.json") +
               "\n"
               // Turned away from the monster, straight on for ten metres' worth: the kitchen's
               // walls and furniture keep the player in.
               "aim Monster\n"
               "look 180 0\n"
               "key w down\n"
               "wait 3\n"
               "key w up\n"
               "dump " +
               run.path("walked.json") +
               "\n"
               "quit\n");
    auto r = run.start(kHeadless);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    auto start = run.readJson("start.json");
    EXPECT_EQ(start["scene"], "GamePlay");
    EXPECT_EQ(start["sound"]["music"], "GamePlayClip");
    EXPECT_TRUE(start["sound"]["musicPlaying"].get<bool>());
    EXPECT_EQ(start["objects"]["Player"]["tag"], "Player");
    EXPECT_EQ(start["objects"]["Monster"]["tag"], "Enemy");
    EXPECT_LT(flatDistance(positionOf(start, "Player"), house::kPlayerSpawn), 0.1f);
    EXPECT_TRUE(house::kBedroom.contains(positionOf(start, "Monster")));
    // The level's HUD stays on top of the house: its title and the way back to the menu.
    bool menuButton = false;
    for (auto& b : start["buttons"])
        menuButton |= b["binding"] == "GamePlayPlaceholder.MainMenuBtn" && b["visible"].get<bool>();
    EXPECT_TRUE(menuButton);

    auto kitchen = run.readJson("kitchen.json");
    EXPECT_TRUE(house::kKitchen.contains(positionOf(kitchen, "Player")));

    auto later = run.readJson("later.json");
    const glm::vec3 player = positionOf(later, "Player"), monster = positionOf(later, "Monster");
    EXPECT_TRUE(house::kKitchen.contains(monster));
    EXPECT_LT(flatDistance(player, monster), 2.0f);
    EXPECT_TRUE(later["sound"]["musicPlaying"].get<bool>());

    const glm::vec3 walked = positionOf(run.readJson("walked.json"), "Player");
    EXPECT_TRUE(house::kKitchen.contains(walked)) << walked.x << ", " << walked.z;
    EXPECT_GT(flatDistance(walked, player), 0.5f);  // it did walk
}

}  // namespace
