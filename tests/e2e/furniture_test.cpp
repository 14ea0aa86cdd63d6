// The furniture moved in the data directory only: level 3 is played by its own playthrough script
// with the bed in the kitchen. The bed stands there, its pillow's paper comes up there, and the
// level is won. A plan drawn with a furniture file that is passed over says why.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/game_run.h"

namespace {

using nlohmann::json;

// The shipped furniture with the bed changed by `change`, as the data directory's furniture.json.
void writeFurniture(const e2e::GameRun& run, const std::function<void(json&)>& change) {
    json doc = json::parse(e2e::readFile(std::string(BR_SOURCE_DIR) + "/content/data/furniture.json"));
    for (json& piece : doc["furniture"])
        if (piece["name"] == "Bed") change(piece);
    std::ofstream(run.dataDir() + "/furniture.json", std::ios::binary | std::ios::trunc) << doc.dump(1);
}

// Moved to the kitchen, its head to the room's north wall.
void moveTheBedToTheKitchen(const e2e::GameRun& run) {
    writeFurniture(run, [](json& bed) {
        bed["room"] = "Kitchen";
        bed["position"] = {8, 0, -11};
        bed["yaw"] = 0;
    });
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

// The plan of a level drawn with a furniture file it passes over says why on the command's output.
TEST(MovedFurniture, APlanDrawnWithAFurnitureFileInAWallSaysWhyTheBuiltInOneIsDrawn) {
    e2e::GameRun run;
    writeFurniture(run, [](json& bed) { bed["position"] = {-23.3, 0, -24.5}; });
    auto r = run.start({"--map", "3", run.path("plan.png")});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_NE(
        r.stderrText.find("banger-rescue: --map: furniture.json: furniture Bed: stands inside wall WestWall (in " +
                          run.dataDir() + "/furniture.json); the built-in furniture is used"),
        std::string::npos)
        << r.stderrText;
}

}  // namespace
