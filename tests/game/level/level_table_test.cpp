// The level table: the shipped one is complete and fair to read; a fault in an entry stops the
// reading with a line that names the entry and the field; a designer's table with a fault is
// passed over for the built-in one.
#include "content/levels/level_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "content/data_json.h"
#include "content/levels/level_places.h"
#include "engine/anim/timeline.h"
#include "tests/game/level/level_fixture.h"

namespace {

using nlohmann::json;

// Objects by path, as the scene would resolve them; cutscene objects carry a timeline.
class FakeScene {
public:
    // Paths that begin with "Nowhere" resolve to null, which is how a test names an object that is
    // not in the scene. Other paths are created on first request and remembered, so asking twice
    // gives the same pointer, and tests can compare objects by identity. The object is created
    // flat, with the whole path as its name, not as a chain of parents.
    eng::GameObject* resolve(const std::string& path) {
        if (path.rfind("Nowhere", 0) == 0) return nullptr;
        auto it = objects_.find(path);
        if (it != objects_.end()) return it->second;
        eng::GameObject& go = world_.engine.scenes().persistentScene().create(path);
        // The timeline depends on the text of the path: "Cutscenes/Level04Start" contains "Cut"
        // and gets one, "Levels/Level03" does not. The case of a cutscene without a timeline
        // relies on that difference.
        if (path.find("Cut") != std::string::npos) go.addComponent<eng::Timeline>();
        return objects_[path] = &go;
    }
    // The returned function holds this object's address, so the FakeScene must outlive the reading
    // that uses it.
    level::ObjectResolver resolver() {
        return [this](const std::string& p) { return resolve(p); };
    }

private:
    // The world owns the created objects and the map holds plain pointers into it. Declared first,
    // the world is destroyed last, after the map that points into it.
    GameWorld world_;
    std::map<std::string, eng::GameObject*> objects_;
};

// Parses anew on each call, so a test can spoil its copy without touching the next one's.
json shipped() { return json::parse(level::builtInLevelTable()); }

TEST(LevelTable, TheShippedTableHasFifteenDistinctLevelsAndEveryWayOfWinningTwice) {
    FakeScene scene;
    std::string error;
    auto entries = level::readLevelTable(level::builtInLevelTable(), scene.resolver(), error);
    ASSERT_TRUE(entries) << error;
    ASSERT_EQ(entries->size(), 15u);
    // Indexing the map with a way of winning that no level uses yields 0, so a missing way fails
    // the check below with a plain count.
    std::map<level::WinCondition, int> ways;
    std::set<std::string> objectives;
    std::set<std::pair<float, float>> spawns;
    for (const auto& e : *entries) {
        ++ways[e.win];
        // Stops the test here, because the next line dereferences the spawn point.
        ASSERT_TRUE(e.spawn) << e.name;
        // Sets drop duplicates: two levels sharing the same x and z, or the same objective text,
        // would leave fewer than 15 members and fail the size checks after the loop.
        spawns.insert({e.spawn->position.x, e.spawn->position.z});
        // Resolving the same path again returns the remembered object, so this holds only if the
        // reader stored what the resolver gave it for that path.
        EXPECT_EQ(e.level.PlayerPos.get(), scene.resolve(e.paths.playerPos));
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
        // The cast turns "has a cutscene" into 0 or 1, so the sums count levels.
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
    // Compared with the largest list found in the loop, the last level's included, so a tie with
    // another level passes too.
    EXPECT_EQ(t["levels"][14]["Sausages"].size(), most);
    EXPECT_TRUE(t["levels"][0]["Sausages"].empty()) << "the first level teaches walking, unhunted";
}

// The rules the levels set the shared objects by, as the game is played: the study opens from
// the sixth level, the van's padlock goes from the eighth, the gun comes with the ninth.
TEST(LevelTable, TheShippedRulesUnlockTheHouseAndHandOutTheGunsInTurn) {
    // Indices count from 0 while level names count from 1: a rule such as i < 5 covers Level01 to
    // Level05, and the change comes with Level06.
    const auto& levels = level::shippedLevelTable().levels;
    ASSERT_EQ(levels.size(), 15u);
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i].name);
        const Levels& l = levels[i].level;
        EXPECT_EQ(l.StudyLocked, i < 5);
        EXPECT_EQ(l.VanDoorLocked, i < 7);
        // Off for indices 4, 5 and 6, that is Level05 to Level07, and on before and after them.
        EXPECT_EQ(l.YardEffects, i < 4 || i > 6);
        EXPECT_EQ(l.SecondVan, i < 13);
        // Level09 to Level13 and Level15 have the button; Level14, index 13, has none.
        EXPECT_EQ(l.Gun.button, (i >= 8 && i <= 12) || i == 14);
        // Level11, index 10, has the button but starts with the gun holstered. The drawn levels
        // are otherwise those with the button, which keeps the reader's rule that a drawn gun
        // needs its button.
        EXPECT_EQ(l.Gun.drawn, i == 8 || i == 9 || i == 11 || i == 12 || i == 14);
        // Checked on levels without a gun button as well: Level01 still says rifle, and Level14
        // says rocket.
        EXPECT_EQ(l.Gun.weapon, i >= 10 ? Weapon::Rocket : Weapon::Rifle);
        EXPECT_EQ(levels[i].guide, i == 0);
    }
}

// The expected lines are compared whole, so rewording a message in the reader means changing it
// here too. Messages count from 1 and lists from 0: spoiling levels[3] must be reported as level
// 4, and poses[1] as poses[2].
TEST(LevelTable, AFaultStopsTheReadingWithALineNamingTheEntryAndTheField) {
    const struct {
        const char* what;
        std::function<void(json&)> spoil;
        const char* line;
    } cases[] = {
        {"no spawn point", [](json& t) { t["levels"][3].erase("Spawn"); },
         "levels.json: level 4 (Level04) field \"Spawn\" is missing"},
        {"two spawn points", [](json& t) { t["levels"][3]["PlayerPos"] = "Goals/Shed"; },
         "levels.json: level 4 (Level04) fields \"Spawn\" and \"PlayerPos\" both say where the player starts: keep "
         "one"},
        {"a start at nothing",
         [](json& t) {
             // The shipped entry already has a spawn point, and having both fields is a fault of
             // its own. It is erased so that the reading gets as far as looking up the named
             // object.
             t["levels"][6].erase("Spawn");
             t["levels"][6]["PlayerPos"] = "Nowhere/Spawn";
         },
         "levels.json: level 7 (Level07) field \"PlayerPos\" names no object \"Nowhere/Spawn\""},
        {"a facing as text", [](json& t) { t["levels"][1]["Spawn"]["yaw"] = "north"; },
         "levels.json: level 2 (Level02) field \"Spawn.yaw\" must be an angle in degrees from -360 to 360"},
        {"a spawn in three numbers",
         [](json& t) {
             t["levels"][1]["Spawn"]["position"] = {1, 0, 2};
         },
         "levels.json: level 2 (Level02) field \"Spawn.position\" must be [x, z] in metres"},
        {"a misspelt spawn field", [](json& t) { t["levels"][1]["Spawn"]["pos"] = 1; },
         "levels.json: level 2 (Level02) field \"Spawn\" has a field \"pos\" that spawn points do not have"},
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
        {"a lock as text", [](json& t) { t["levels"][2]["StudyLocked"] = "yes"; },
         "levels.json: level 3 (Level03) field \"StudyLocked\" must be true or false"},
        {"an unknown weapon", [](json& t) { t["levels"][9]["Gun"]["weapon"] = "bow"; },
         "levels.json: level 10 (Level10) field \"Gun.weapon\" must be rifle or rocket (not \"bow\")"},
        {"a drawn gun without its button", [](json& t) { t["levels"][9]["Gun"]["button"] = false; },
         "levels.json: level 10 (Level10) field \"Gun.drawn\" needs \"button\": a drawn gun must be one the player "
         "can holster"},
        {"a cutscene without a timeline", [](json& t) { t["levels"][2]["EndCutCam"] = "Levels/Level03"; },
         "levels.json: level 3 (Level03) field \"EndCutCam\" names \"Levels/Level03\", which carries no cutscene "
         "timeline"},
        {"a cutscene the table does not make", [](json& t) { t["levels"][2]["EndCutCam"] = "Cutscenes/Level03Later"; },
         "levels.json: level 3 (Level03) field \"EndCutCam\" names no object \"Cutscenes/Level03Later\""},
        {"a goal the table does not place", [](json& t) { t["goals"].erase(1); },
         "levels.json: level 4 (Level04) field \"ThingsToActive\" names no object \"Goals/Shed\""},
        {"a goal without room", [](json& t) { t["goals"][1]["radius"] = 0; },
         "levels.json: goal 2 (Shed) field \"radius\" must be a number of metres above 0 and at most 20"},
        {"a goal named twice", [](json& t) { t["goals"][2]["name"] = "Gate"; },
         "levels.json: goal 3 (Gate) field \"name\" is used twice"},
        {"a flight of one pose", [](json& t) { t["cutscenes"][0]["poses"] = {t["cutscenes"][0]["poses"][0]}; },
         "levels.json: cutscene 1 (Level04Start) field \"poses\" must list at least two camera poses"},
        {"a pose turned by a word", [](json& t) { t["cutscenes"][1]["poses"][1]["rotation"] = "down"; },
         "levels.json: cutscene 2 (Level10Start) field \"poses[2].rotation\" must be [x, y, z] in degrees"},
        {"stand-ins of no level", [](json& t) { t["cutscenes"][0]["standIns"] = "Level99"; },
         "levels.json: cutscene 1 (Level04Start) field \"standIns\" names no level \"Level99\""},
        {"an unknown way to win", [](json& t) { t["levels"][4]["Win"] = "dance"; },
         "levels.json: level 5 (Level05) field \"Win\" must be one of rescue, kill, goal, van, use (not \"dance\")"},
        {"not an object", [](json& t) { t["levels"][10] = 7; }, "levels.json: level 11 is not an object"},
        {"a level short", [](json& t) { t["levels"].erase(14); }, "levels.json: 14 levels, the game has 15"},
        {"no list", [](json& t) { t.erase("levels"); }, "levels.json: a \"levels\" list is missing"},
        {"a misspelt section", [](json& t) { t["goal"] = json::array(); },
         "levels.json: has a field \"goal\" that the table does not have"},
    };
    // A fresh table and scene per case keep one fault from hiding or causing another. The fake
    // scene would gladly create "Goals/Shed" or "Cutscenes/Level03Later", so the cases that expect
    // those to be missing show that the reader checks such names against the table's own goals and
    // cutscenes rather than relying on the resolver.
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
    // The text breaks off after 12 characters, so the fault is placed at column 13, one past the
    // end.
    EXPECT_FALSE(level::readLevelTable("{\"levels\": [", scene.resolver(), error));
    EXPECT_EQ(error, "levels.json: not valid JSON at line 1, column 13");
}

// A designer with a long file is told where the parser gave up, not only that it did.
TEST(DataJson, AFaultIsPlacedByLineAndColumn) {
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"", "line 1, column 1"},
        {"{\"a\": 1,}", "line 1, column 9"},  // the parser stops at the comma that wants more
        {"{\n  \"a\": 1,\n  \"b\" 2\n}", "line 3, column 7"},
        {"{\n  \"a\": [1, 2\n", "line 3, column 1"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(content::parseDataJson(c.text, "x.json", error)) << c.text;
        EXPECT_EQ(error, std::string("x.json: not valid JSON at ") + c.where) << c.text;
    }
    std::string error;
    // A sound document leaves the error text empty, so the message can be trusted to mean a fault.
    const auto doc = content::parseDataJson("{\"a\": [1]}", "x.json", error);
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["a"][0], 1);
    EXPECT_TRUE(error.empty());
}

// Spawn points and goals are checked against the yard and the walls: a body stands clear of a
// wall piece only where that piece reaches between its feet and its head.
TEST(LevelTable, SpawnPointsAndGoalsMustStandInTheYardAndClearOfTheWalls) {
    // A yard of 120 by 120 m with two wall pieces: HallWest stands on the floor, while OverTheDoor
    // begins 2.2 m up. The shipped table is the first case and must pass, which shows that the
    // later faults come from the one position each case moves.
    const level::FloorCheck floor({-60.0f, -60.0f}, {60.0f, 60.0f},
                                  {{"HallWest", {-3.1f, 0.0f, -32.0f}, {-2.9f, 3.2f, 0.0f}},
                                   {"OverTheDoor", {-0.9f, 2.2f, -0.1f}, {0.9f, 3.2f, 0.1f}}},
                                  nullptr);
    const struct {
        const char* what;
        std::function<void(json&)> move;
        const char* line;  // empty: the table passes
    } cases[] = {
        {"as shipped", [](json&) {}, ""},
        {"a spawn beyond the fence",
         [](json& t) {
             t["levels"][1]["Spawn"]["position"] = {0, 70};
         },
         "levels.json: level 2 (Level02) field \"Spawn\" position [0, 70] is outside the yard (x from -60 to 60, z "
         "from -60 to 60)"},
        {"a spawn in a wall",
         [](json& t) {
             // The wall's near face is at x = -3.1, so this point lies 0.1 m outside it. It must
             // still be refused, because the check allows for the width of a body and not just its
             // centre.
             t["levels"][4]["Spawn"]["position"] = {-3.2, -10};
         },
         "levels.json: level 5 (Level05) field \"Spawn\" position [-3.2, -10] is inside wall HallWest"},
        {"a spawn under a lintel",
         [](json& t) {
             // Straight below OverTheDoor in plan, but that piece starts at 2.2 m, above the head
             // of a standing body, so the table passes.
             t["levels"][4]["Spawn"]["position"] = {0, 0};
         },
         ""},
        {"a goal beyond the fence",
         [](json& t) {
             t["goals"][0]["position"] = {0, 61};
         },
         "levels.json: goal 1 (Gate) field \"position\" [0, 61] is outside the yard (x from -60 to 60, z from -60 to "
         "60)"},
    };
    for (const auto& c : cases) {
        json t = shipped();
        c.move(t);
        std::string error;
        // Parsing takes no resolver, so positions can be checked without any scene. A misplaced
        // spawn or goal must still parse; the place check is what refuses it.
        auto table = level::parseLevelTable(t.dump(), error);
        ASSERT_TRUE(table) << error;
        // An empty expected line means the check must succeed; the message is compared only in the
        // failing cases.
        EXPECT_EQ(level::checkPlaces(*table, floor, error), std::string(c.line).empty()) << c.what;
        if (*c.line) {
            EXPECT_EQ(error, c.line) << c.what;
        }
    }
}

// A designer's table with a fault never stops the game: the built-in one is played, and the log
// names the fault and the file.
TEST(LevelTable, ADesignersTableWithAFaultIsPassedOverForTheBuiltInOne) {
    // The world's constructor writes a good table and loads just "Boot". The spoilt file must
    // therefore be written after it, or it would be overwritten, and before play(), which loads
    // the level scene.
    LevelWorld w;
    const std::string file = eng::DataPaths::current()->directory() + "/levels.json";
    json t = shipped();
    t["levels"][6]["Spawn"]["position"] = {0, 75};
    std::ofstream(file) << t.dump();
    w.play(6);
    EXPECT_TRUE(w.active("Panels/ObjectivePanel"));
    // The fault card belongs to the case where no table can be played; here the fallback succeeds,
    // so it must not appear.
    EXPECT_EQ(w.engine.findPath("Panels/LevelTableFault"), nullptr);
    EXPECT_EQ(w.countLog("levels.json: level 7 (Level07) field \"Spawn\" position [0, 75] is outside the yard (x "
                         "from -60 to 60, z from -60 to 60) (in " +
                         file + "); the built-in table is played"),
              1);
    // The faulty file asked for z = 75, so finding the shipped position here proves that the
    // built-in table was used for the scene and not merely mentioned in the log.
    const glm::vec3 spawn = w.engine.findPath(level::spawnPath(6))->transform().position();
    EXPECT_EQ(spawn, level::shippedLevelTable().levels[6].spawn->position);
}

// When not even the built-in table can be played (here its monsters are not in the scene), no
// level is built: the card shows the built-in table's fault with the way home.
TEST(LevelTable, WhenNoTableCanBePlayedTheCardShowsTheFaultWithTheWayHome) {
    LevelWorld w(false);
    w.play(0);
    w.frames(2);
    EXPECT_TRUE(w.active("Panels/LevelTableFault"));
    EXPECT_FALSE(w.active("Panels/ObjectivePanel"));
    EXPECT_EQ(w.countLog("levels.json: level 2 (Level02) field \"ThingsToActive\" names no object "
                         "\"Interactables/Radio\""),
              2)
        << "once for the designer's table passed over, once for the built-in one";
    EXPECT_TRUE(w.drive.press("UIManager.MainMenuBtn").ok);
}

// Only a table someone wrote is worth a look; whatever else stands at levels.json is passed over
// with a line in the log, and the built-in table is played.
TEST(LevelTable, SomethingOtherThanAReadableFileAtLevelsJsonLeavesTheBuiltInTable) {
    // No level is played here: the world provides the data directory and the log, and the table
    // text is asked for directly.
    LevelWorld w;
    const std::string file = eng::DataPaths::current()->directory() + "/levels.json";
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* says;
    };
    // The kind and size of the file have to be judged before its contents are read: opening a FIFO
    // can wait for a writer that never comes, and /dev/zero has no end. The last case is 1048577
    // bytes, one over the limit.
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
        // The path must be free before the next thing is planted, since mkfifo and create_symlink
        // fail on an existing name. For the link this removes the link itself, not the device it
        // points to.
        std::filesystem::remove_all(file);
        c.plant();
        std::string source;
        EXPECT_EQ(level::levelTableText(source), level::builtInLevelTable());
        EXPECT_EQ(source, "the built-in table");
        // The log gathers lines from all the cases, but each case's wording differs, so a count of
        // 1 still holds for each.
        EXPECT_EQ(w.countLog(std::string("levels.json: ") + file + " " + c.says + "; the built-in table is played"), 1);
    }
    std::filesystem::remove_all(file);
    std::ofstream(file) << "{\"levels\": []}";
    std::string source;
    // The text comes back unchanged although a table without levels cannot be played: this step
    // chooses the source, and judging the contents is left to the reader.
    EXPECT_EQ(level::levelTableText(source), "{\"levels\": []}") << "a file someone wrote is read, faults and all";
    EXPECT_EQ(source, file);
}

}  // namespace
