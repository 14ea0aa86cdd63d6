// The level table: the shipped one is complete and fair to read; a fault in an entry stops the
// reading with a line that names the level and the field.
#include "content/levels/level_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/anim/timeline.h"
#include "tests/game/level/level_fixture.h"

namespace {

using nlohmann::json;

// Objects by path, as the scene would resolve them; cutscene objects carry a timeline.
class FakeScene {
public:
    eng::GameObject* resolve(const std::string& path) {
        if (path.rfind("Nowhere", 0) == 0) return nullptr;
        auto it = objects_.find(path);
        if (it != objects_.end()) return it->second;
        eng::GameObject& go = world_.engine.scenes().persistentScene().create(path);
        if (path.find("Cut") != std::string::npos) go.addComponent<eng::Timeline>();
        return objects_[path] = &go;
    }
    level::ObjectResolver resolver() {
        return [this](const std::string& p) { return resolve(p); };
    }

private:
    GameWorld world_;
    std::map<std::string, eng::GameObject*> objects_;
};

json shipped() { return json::parse(level::builtInLevelTable()); }

TEST(LevelTable, TheShippedTableHasFifteenDistinctLevelsAndEveryWayOfWinningTwice) {
    FakeScene scene;
    std::string error;
    auto entries = level::readLevelTable(level::builtInLevelTable(), scene.resolver(), error);
    ASSERT_TRUE(entries) << error;
    ASSERT_EQ(entries->size(), 15u);
    std::map<level::WinCondition, int> ways;
    std::set<std::string> spawns, objectives;
    for (const auto& e : *entries) {
        ++ways[e.win];
        spawns.insert(e.level.PlayerPos->name());
        objectives.insert(e.level.ObjectiveText);
        EXPECT_GE(e.level.LevelTime, 120.0f) << e.name;
    }
    for (auto w : {level::WinCondition::Rescue, level::WinCondition::Kill, level::WinCondition::Goal,
                   level::WinCondition::Van, level::WinCondition::Use})
        EXPECT_GE(ways[w], 2) << level::winName(w);
    EXPECT_EQ(spawns.size(), 15u);
    EXPECT_EQ(objectives.size(), 15u);
    // Some levels open or close with a cutscene.
    int opening = 0, closing = 0;
    for (const auto& e : *entries) {
        opening += static_cast<bool>(e.level.StartCutCam);
        closing += static_cast<bool>(e.level.EndCutCam);
    }
    EXPECT_GE(opening, 2);
    EXPECT_GE(closing, 2);
}

TEST(LevelTable, EveryLevelWonByKillsListsItsEnemiesAndTheLastLevelHasTheMost) {
    json t = shipped();
    size_t most = 0;
    for (const auto& e : t["levels"]) {
        if (e["Win"] == "kill") {
            EXPECT_FALSE(e["Sausages"].empty()) << e["Name"];
        }
        most = std::max(most, e["Sausages"].size());
    }
    EXPECT_EQ(t["levels"][14]["Sausages"].size(), most);
    EXPECT_TRUE(t["levels"][0]["Sausages"].empty()) << "the first level teaches walking, unhunted";
}

TEST(LevelTable, AFaultStopsTheReadingWithALineNamingTheLevelAndTheField) {
    const struct {
        const char* what;
        std::function<void(json&)> spoil;
        const char* line;
    } cases[] = {
        {"no spawn point", [](json& t) { t["levels"][3].erase("PlayerPos"); },
         "levels.json: level 4 (Level04) field \"PlayerPos\" is missing"},
        {"a path to nothing", [](json& t) { t["levels"][6]["PlayerPos"] = "Nowhere/Spawn"; },
         "levels.json: level 7 (Level07) field \"PlayerPos\" names no object \"Nowhere/Spawn\""},
        {"an enemy that is not there", [](json& t) { t["levels"][8]["Sausages"] = {"Nowhere/Sausage"}; },
         "levels.json: level 9 (Level09) field \"Sausages\" names no object \"Nowhere/Sausage\""},
        {"no enemy list", [](json& t) { t["levels"][1].erase("Sausages"); },
         "levels.json: level 2 (Level02) field \"Sausages\" is missing (an empty list is fine)"},
        {"time as text", [](json& t) { t["levels"][0]["LevelTime"] = "180"; },
         "levels.json: level 1 (Level01) field \"LevelTime\" must be a number of seconds above 0 and at most 3600"},
        {"no time", [](json& t) { t["levels"][0]["LevelTime"] = 0; },
         "levels.json: level 1 (Level01) field \"LevelTime\" must be a number of seconds above 0 and at most 3600"},
        {"a misspelt field", [](json& t) { t["levels"][5]["ObjectivText"] = "x"; },
         "levels.json: level 6 (Level06) has a field \"ObjectivText\" that levels do not have"},
        {"a cutscene without a timeline", [](json& t) { t["levels"][2]["EndCutCam"] = "Levels/Level03"; },
         "levels.json: level 3 (Level03) field \"EndCutCam\" names \"Levels/Level03\", which carries no cutscene "
         "timeline"},
        {"an unknown way to win", [](json& t) { t["levels"][4]["Win"] = "dance"; },
         "levels.json: level 5 (Level05) field \"Win\" must be one of rescue, kill, goal, van, use (not \"dance\")"},
        {"not an object", [](json& t) { t["levels"][10] = 7; }, "levels.json: level 11 is not an object"},
        {"a level short", [](json& t) { t["levels"].erase(14); }, "levels.json: 14 levels, the game has 15"},
        {"no list", [](json& t) { t.erase("levels"); }, "levels.json: a \"levels\" list is missing"},
    };
    for (const auto& c : cases) {
        json t = shipped();
        c.spoil(t);
        FakeScene scene;
        std::string error;
        EXPECT_FALSE(level::readLevelTable(t.dump(), scene.resolver(), error)) << c.what;
        EXPECT_EQ(error, c.line) << c.what;
    }
    FakeScene scene;
    std::string error;
    EXPECT_FALSE(level::readLevelTable("{\"levels\": [", scene.resolver(), error));
    EXPECT_EQ(error, "levels.json: not valid JSON");
}

TEST(LevelTable, ATableWithAFaultBuildsNoLevelAndShowsTheLineWithTheWayHome) {
    LevelWorld w;
    json t = shipped();
    t["levels"][0]["PlayerPos"] = "Levels/Level01/Nowhere";
    std::ofstream(eng::DataPaths::current()->directory() + "/levels.json") << t.dump();
    w.play(0);
    w.frames(2);
    EXPECT_TRUE(w.active("Panels/LevelTableFault"));
    EXPECT_FALSE(w.active("Panels/ObjectivePanel"));
    EXPECT_EQ(w.countLog("levels.json: level 1 (Level01) field \"PlayerPos\" names no object"), 1);
    EXPECT_TRUE(w.drive.press("UIManager.MainMenuBtn").ok);
}

// Only a table someone wrote stops a level; whatever else stands at levels.json is passed over
// with a line in the log, and the built-in table is played.
TEST(LevelTable, SomethingOtherThanAReadableFileAtLevelsJsonLeavesTheBuiltInTable) {
    LevelWorld w;
    const std::string file = eng::DataPaths::current()->directory() + "/levels.json";
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* says;
    };
    const Case cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "is a FIFO, not a regular file"},
        {"link to an endless device", [&] { std::filesystem::create_symlink("/dev/zero", file); },
         "is a character device, not a regular file"},
        {"directory", [&] { std::filesystem::create_directory(file); }, "is a directory, not a regular file"},
        {"too large", [&] { std::ofstream(file) << std::string((1 << 20) + 1, ' '); },
         "is too large (more than 1048576 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file);
        c.plant();
        std::string source;
        EXPECT_EQ(level::levelTableText(source), level::builtInLevelTable());
        EXPECT_EQ(source, "the built-in table");
        EXPECT_EQ(w.countLog(std::string("levels.json: ") + file + " " + c.says + "; the built-in table is played"), 1);
    }
    std::filesystem::remove_all(file);
    std::ofstream(file) << "{\"levels\": []}";
    std::string source;
    EXPECT_EQ(level::levelTableText(source), "{\"levels\": []}") << "a file someone wrote is played, faults and all";
    EXPECT_EQ(source, file);
}

}  // namespace
