// A house changed in the data directory only: the kitchen's doorway moved nearer the front. The
// level is built with the doorway and its door where the file puts them, the navigation mesh
// shipped with the game no longer fits and is built anew, and the player walks from the hall into
// the kitchen through the moved doorway (the old one is wall now, so a stale mesh would leave the
// walk stuck against it).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/game_run.h"

namespace {

using nlohmann::json;

int countLog(const json& dump, const std::string& line) {
    int n = 0;
    for (const json& l : dump["log"]) n += l.get<std::string>() == line;
    return n;
}

TEST(ChangedHouse, AMovedDoorwayIsBuiltItsMeshRebuiltAndWalkedThrough) {
    e2e::GameRun run;
    json house = json::parse(e2e::readFile(std::string(BR_SOURCE_DIR) + "/content/data/house.json"));
    json* kitchenDoorway = nullptr;
    for (json& wall : house["Walls"])
        if (wall.contains("Openings"))
            for (json& opening : wall["Openings"])
                if (opening.value("Name", "") == "KitchenDoor") kitchenDoorway = &opening;
    ASSERT_NE(kitchenDoorway, nullptr) << "the shipped house has no kitchen doorway";
    (*kitchenDoorway)["Center"] = -4.0;
    std::ofstream(run.dataDir() + "/house.json", std::ios::binary | std::ios::trunc) << house.dump(1);
    run.openLevels();

    // Level 1 starts in the hall; the kitchen's lamp hangs in the middle of the kitchen.
    auto r = run.script(e2e::toPlayScript(0) + "goto KitchenLampWest 30\n" + run.dump("final.json"))
                 .start(e2e::kHeadless, 240);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const json final = run.readJson("final.json");
    ASSERT_TRUE(final.is_object());
    const json& objects = final["objects"];
    EXPECT_EQ(objects["Doors/KitchenDoor"]["position"], json({3.0, 0.0, -4.0}));
    const json& player = objects["Player"]["position"];
    EXPECT_GT(player[0].get<double>(), 3.5) << "the player is not in the kitchen: " << player.dump();
    EXPECT_EQ(countLog(final, "house.json: the house of " + run.dataDir() + "/house.json is built"), 1);
    EXPECT_EQ(countLog(final, "Navigation: the shipped navigation mesh is not of this geometry"), 1);
}

}  // namespace
