// The furniture moved in the data directory only: level 3 is played by its own playthrough script
// with the bed in the kitchen. The bed stands there, its pillow's paper comes up there, and the
// level is won; the plan of the level draws the bed where it now stands.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/game_run.h"

namespace {

using nlohmann::json;

// The shipped furniture with the bed moved to the kitchen, facing the room's north wall.
void moveTheBedToTheKitchen(const e2e::GameRun& run) {
    json doc = json::parse(e2e::readFile(std::string(BR_SOURCE_DIR) + "/content/data/furniture.json"));
    for (json& piece : doc["furniture"])
        if (piece["name"] == "Bed") {
            piece["room"] = "Kitchen";
            piece["position"] = {8, 0, -11};
            piece["yaw"] = 0;
        }
    std::ofstream(run.dataDir() + "/furniture.json", std::ios::binary | std::ios::trunc) << doc.dump(1);
}

TEST(MovedFurniture, LevelThreeIsWonWithTheBedInTheKitchen) {
    e2e::GameRun run;
    moveTheBedToTheKitchen(run);
    run.openLevels();
    std::string level = e2e::readFile(std::string(BR_SOURCE_DIR) + "/playthrough/normal/level03.script");
    const std::string pillow = "press RemovePillow.OnPillowRemoveClick\n";
    const size_t at = level.find(pillow);
    ASSERT_NE(at, std::string::npos) << "level 3's script no longer searches the bed";
    level.insert(at + pillow.size(), "wait 1\n" + run.dump("pillow.json"));
    auto r = run.script(e2e::toGamePlayScript(2) + level + run.dump("final.json")).start(e2e::kHeadless, 240);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    const json pillowDump = run.readJson("pillow.json");
    ASSERT_TRUE(pillowDump.is_object());
    const json& objects = pillowDump["objects"];
    EXPECT_EQ(objects["Furniture/Bed"]["position"], json({8.0, 0.0, -11.0}));
    const json& paper = objects["Furniture/Bed/pillowPaper"];
    EXPECT_EQ(paper["active"], true) << "the pillow's paper did not come up";
    EXPECT_NEAR(paper["position"][0].get<double>(), 8.0, 1.0);
    EXPECT_NEAR(paper["position"][2].get<double>(), -11.0, 1.5);
    int furnitureLines = 0;
    for (const json& line : pillowDump["log"])
        if (line.get<std::string>().find("furniture.json") != std::string::npos) {
            ++furnitureLines;
            EXPECT_NE(line.get<std::string>().find("is built"), std::string::npos) << line;
        }
    EXPECT_EQ(furnitureLines, 1) << "the designer's furniture is named once, as the file built";

    const json final = run.readJson("final.json");
    EXPECT_EQ(final["objects"]["Panels/LevelCompletePanel"]["active"], true);
}

}  // namespace
