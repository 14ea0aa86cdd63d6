// The level table and the patrols checked against the house as it is built: the shipped files pass
// every check; a designer's file with one fault is passed over for the built-in one, with a line
// that names the file, the entry, the field and what is wrong; a designer's file without one is
// played as written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "content/house/house_plan.h"
#include "content/levels/enemy_patrols.h"
#include "content/levels/level_parts.h"
#include "content/levels/level_places.h"
#include "content/levels/level_table.h"
#include "engine/nav/nav_mesh.h"
#include "engine/platform/data_paths.h"
#include "tests/game/characters/gameplay_fixture.h"

namespace {

using nlohmann::json;

// This process's own data directory (CTest runs each case as a process of its own), emptied for
// every world.
std::string dataDirectory() {
    static const std::string dir = [] {
        const std::string path = testing::TempDir() + "/level_data_checks." + std::to_string(::getpid());
        std::string error;
        auto paths = eng::DataPaths::open(eng::DataPaths::Sources{path, "", ""}, error);
        EXPECT_TRUE(paths) << error;
        eng::DataPaths::setCurrent(*paths);
        return paths->directory();
    }();
    for (const char* name : {"levels.json", "enemy_patrols.json", "house.json"})
        std::filesystem::remove(dir + "/" + name);
    return dir;
}

json shipped(const std::string& text) { return json::parse(text); }

struct LevelDataWorld : GamePlayWorld {
    const std::string dir = dataDirectory();
    void write(const char* name, const json& content) { std::ofstream(dir + "/" + name) << content.dump(2); }
    void build(int index) {
        GameManager::instance->LevelSelected = index;
        load("GamePlay");
    }
    glm::vec3 at(const std::string& path) { return object(path)->transform().position(); }
};

TEST(LevelDataChecks, TheShippedTableAndPatrolsPassEveryCheckAgainstTheBuiltHouse) {
    LevelDataWorld w;
    w.build(0);
    eng::Scene& s = *w.engine.scenes().activeScene();
    ASSERT_NE(eng::NavMesh::current(), nullptr);
    const level::FloorCheck floor = level::FloorCheck::of(s);
    std::string error;
    auto table = level::parseLevelTable(level::builtInLevelTable(), error);
    ASSERT_TRUE(table) << error;
    EXPECT_TRUE(level::checkPlaces(*table, floor, error)) << error;
    EXPECT_TRUE(level::checkReferences(
        *table, [&s](const std::string& p) { return s.findPath(p); }, error))
        << error;
    auto patrols = characters::readPatrols(characters::builtInPatrols(), error);
    ASSERT_TRUE(patrols) << error;
    EXPECT_TRUE(characters::checkPatrols(*patrols, floor, error)) << error;
    EXPECT_EQ(w.countLog("Level table read from the built-in table"), 1);
    EXPECT_EQ(w.countLog("; the built-in"), 0) << "nothing passed over";
}

// One fault a file; the level still plays, from the built-in copy.
TEST(LevelDataChecks, ADesignersFileWithAFaultIsPassedOverWithALineThatNamesIt) {
    const struct {
        const char* what;
        const char* file;
        std::function<void(json&)> spoil;
        std::string says;
    } cases[] = {
        {"a spawn in a wall", "levels.json",
         [](json& t) {
             t["levels"][3]["Spawn"]["position"] = {-3, -10};
         },
         "levels.json: level 4 (Level04) field \"Spawn\" position [-3, -10] is inside wall HallWall"},
        {"a spawn in the shed", "levels.json",
         [](json& t) {
             t["levels"][3]["Spawn"]["position"] = {0, -52};
         },
         "levels.json: level 4 (Level04) field \"Spawn\" position [0, -52] is 1.8 m from the navigation mesh (at "
         "most 0.5)"},
        {"a goal over the fence", "levels.json",
         [](json& t) {
             t["goals"][1]["position"] = {0, -62};
         },
         "levels.json: goal 2 (Shed) field \"position\" [0, -62] is outside the yard"},
        {"a monster the patrols do not have", "levels.json",
         [](json& t) { t["levels"][3]["Sausages"].push_back("Enemies/Level04/Sausage9"); },
         "levels.json: level 4 (Level04) field \"Sausages\" names no object \"Enemies/Level04/Sausage9\""},
        {"a misspelt patrol field", "enemy_patrols.json",
         [](json& t) { t["levels"][3]["enemies"][0]["wayponts"] = json::array(); },
         "enemy_patrols.json: Level04/Sausage1: has a field \"wayponts\" that monsters do not have"},
        {"a waypoint over the fence", "enemy_patrols.json",
         [](json& t) {
             t["levels"][3]["enemies"][0]["waypoints"][2] = {-16, -63};
         },
         "enemy_patrols.json: Level04/Sausage1: waypoint 3 [-16, -63] is outside the yard"},
        {"a loop into the locked study", "enemy_patrols.json",
         [](json& t) {
             t["levels"][3]["enemies"][1]["waypoints"] = {{10, 10}, {18, -22}};
         },
         "enemy_patrols.json: Level04/Sausage2: the way from waypoint 1 to waypoint 2 leaves the navigation mesh"},
    };
    LevelDataWorld w;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dataDirectory();
        const bool levels = std::string(c.file) == "levels.json";
        json spoilt = shipped(levels ? level::builtInLevelTable() : characters::builtInPatrols());
        c.spoil(spoilt);
        w.write(c.file, spoilt);
        const std::string passedOver =
            " (in " + w.dir + "/" + c.file + "); the built-in " + (levels ? "table is played" : "patrols are played");
        const int before = w.countLog(passedOver);
        w.build(3);
        EXPECT_EQ(w.countLog(c.says), 1);
        EXPECT_EQ(w.countLog(passedOver), before + 1);
        EXPECT_EQ(w.object(level::kSetUpObject)->getComponent<GamePlayHandler>()->levels.size(), 15u)
            << "the level is built";
        EXPECT_EQ(w.at(level::spawnPath(3)), level::shippedLevelTable().levels[3].spawn->position);
        EXPECT_EQ(w.at("Goals/Shed"), level::shippedLevelTable().goals[1].position);
        EXPECT_EQ(w.at("Enemies/Level04/Sausage2Patrol/WP0").x, 44.0f);
    }
}

// The built-in places fit the built-in house. A designer's house that puts a wall across one
// (here the bedroom's wall moved over level 11's spawn point) still gets every level, with a line
// saying which place it stands in the way of.
TEST(LevelDataChecks, ADesignersHouseInTheWayOfABuiltInPlaceStillPlaysTheLevels) {
    LevelDataWorld w;
    json house = shipped(house::builtInHouseText());
    for (json& wall : house["Walls"])
        if (wall["Name"] == "DivideWallWest") wall["At"] = -20;
    w.write("house.json", house);
    w.build(10);
    ASSERT_EQ(w.countLog("house.json: the house of " + w.dir + "/house.json is built"), 1);
    EXPECT_EQ(w.countLog("levels.json: level 11 (Level11) field \"Spawn\" position [-14, -20] is inside wall "
                         "DivideWallWest"),
              1);
    EXPECT_EQ(w.countLog("(in the built-in table, played all the same)"), 1);
    EXPECT_EQ(w.object(level::kSetUpObject)->getComponent<GamePlayHandler>()->levels.size(), 15u);
    EXPECT_EQ(w.engine.findPath("Panels/LevelTableFault"), nullptr);
}

// A level moved in the data directory alone: its spawn and a monster's loop are where the files
// put them, and the rest of the game is as shipped.
TEST(LevelDataChecks, ALevelChangedInTheDataDirectoryIsBuiltAsTheFilesSay) {
    LevelDataWorld w;
    json table = shipped(level::builtInLevelTable());
    table["levels"][3]["Spawn"] = {{"position", {2, -26}}, {"yaw", 20}};
    table["goals"][1]["position"] = {3, -46};
    w.write("levels.json", table);
    json patrols = shipped(characters::builtInPatrols());
    patrols["levels"][3]["enemies"][0]["waypoints"] = {{-36, -42}, {-20, -42}, {-20, -57}, {-36, -57}};
    w.write("enemy_patrols.json", patrols);
    w.confirmObjective(3, 0);
    EXPECT_EQ(w.countLog("Level table read from " + w.dir + "/levels.json"), 1);
    EXPECT_EQ(w.countLog("read from " + w.dir + "/enemy_patrols.json"), 1);
    EXPECT_EQ(glm::vec2(w.at("Goals/Shed").x, w.at("Goals/Shed").z), glm::vec2(3.0f, -46.0f));
    const glm::vec3 start = w.at("Enemies/Level04/Sausage1Patrol/WP0");
    EXPECT_NEAR(start.x, -36.0f, 0.01f);
    EXPECT_NEAR(start.z, -42.0f, 0.01f);
    // The opening shot's stand-in walks from the moved start too.
    w.seconds(1.0);
    ASSERT_TRUE(w.active("Cutscenes/Level04Start"));
    EXPECT_NEAR(w.at("Cutscenes/Level04Start/Sausage1StandIn").x, -36.0f, 2.0f);
    ASSERT_TRUE(w.drive.runUntil([] { return GamePlayHandler::instance->playing(); }, 15.0));
    const eng::Transform& player = w.player().transform();
    EXPECT_NEAR(player.position().x, 2.0f, 0.05f);
    EXPECT_NEAR(player.position().z, -26.0f, 0.05f);
    EXPECT_NEAR(player.eulerAngles().y, 20.0f, 0.1f);
}

// A waypoint a little off the walkable floor (in the shed) is moved onto it on the level's first
// build too, when the mesh current is still the last scene's (none, from the menu): a monster that
// stood off the floor would never reach it and stop its patrol for good.
TEST(LevelDataChecks, AWaypointOffTheFloorIsMovedOntoItOnTheLevelsFirstBuild) {
    LevelDataWorld w;
    json patrols = shipped(characters::builtInPatrols());
    patrols["levels"][3]["enemies"][0]["waypoints"] = {{-20, -52}, {0, -52}, {-20, -57}};
    w.write("enemy_patrols.json", patrols);
    w.build(3);
    EXPECT_EQ(w.countLog("read from " + w.dir + "/enemy_patrols.json"), 1);
    eng::NavMesh* nav = eng::NavMesh::of(*w.engine.scenes().activeScene());
    ASSERT_NE(nav, nullptr);
    const glm::vec3 inShed = w.at("Enemies/Level04/Sausage1Patrol/WP1");
    glm::vec3 onMesh;
    ASSERT_TRUE(nav->samplePosition(inShed, 0.05f, onMesh)) << "left in the shed";
    EXPECT_GT(glm::distance(glm::vec2(inShed.x, inShed.z), glm::vec2(0.0f, -52.0f)), 0.5f);
}

}  // namespace
