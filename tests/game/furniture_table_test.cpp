// The furniture table: the shipped file passes every check against the house it stands in (walls
// and the navigation mesh); a data directory's file with one fault gets a log line naming the
// piece, the field and the fault, and the built-in furniture is built instead; a data directory's
// file that moves the bed to the kitchen builds it there, with its search spot on it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "content/house/furniture_checks.h"
#include "content/house/furniture_layout.h"
#include "content/house/house_layout.h"
#include "content/house/house_props.h"
#include "content/house/house_scene.h"
#include "content/house/house_steps.h"
#include "content/puzzles/puzzle_parts.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_paths.h"
#include "game/puzzles/search_spots.h"
#include "tests/support/game_world.h"

namespace {

using nlohmann::json;

// This process's own data directory (CTest runs the cases as processes of their own, at once).
const std::string& dataDir() {
    // Owns the directory's path and deletes the directory when the process ends. The error code
    // overload keeps a failed removal from throwing out of the destructor.
    struct Own {
        std::string path = testing::TempDir() + "/furniture_tests_data." + std::to_string(::getpid());
        ~Own() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    // Has to come before dir, whose initialiser reads own.path.
    static const Own own;
    // Runs on the first call only, and also makes this directory the current one for the whole
    // process. A test therefore has to reach dataDir(), directly or through the helpers below,
    // before it loads anything that looks there.
    static const std::string dir = [] {
        std::string error;
        auto paths = eng::DataPaths::open(eng::DataPaths::Sources{own.path, "", ""}, error);
        EXPECT_TRUE(paths) << error;
        eng::DataPaths::setCurrent(*paths);
        return paths->directory();
    }();
    return dir;
}

std::string fileInDataDir() { return dataDir() + "/furniture.json"; }
// The temporary stream is closed at the end of the statement, so the text is on disk before the
// next load reads it.
void writeFurniture(const std::string& text) { std::ofstream(fileInDataDir(), std::ios::trunc) << text; }
// A missing file is no error here, so tests also call this first, to start without a furniture
// file and to have the data directory set.
void removeFurniture() { std::filesystem::remove(fileInDataDir()); }

// Parses anew on each call, so one case can spoil its document without touching the next one's.
json shipped() { return json::parse(house::builtInFurnitureText()); }
// Returns a reference into doc, so edits through it change the document that is written out later.
// An unknown name throws, which keeps a renamed piece from turning a case into one that spoils
// nothing.
json& pieceNamed(json& doc, const std::string& name) {
    for (json& p : doc["furniture"])
        if (p["name"] == name) return p;
    throw std::runtime_error("no piece " + name);
}

// The house and its furniture with the navigation mesh, as a level load builds them.
class HouseWorld : public GameWorld {
public:
    // Physics and navigation are added before the load, so they are there when the scene's steps
    // build the colliders and the mesh.
    HouseWorld() {
        engine.addSubsystem<eng::PhysicsWorld>();
        engine.addSubsystem<eng::NavigationSystem>();
        engine.scenes().registerScene("House", [](eng::SceneRecipe& r) { addHouseSceneSteps(r); });
        load("House");
        frames(1);
        // The study's door is locked on early levels; the checks ask for every spot of any level.
        if (eng::GameObject* door = engine.findPath("Doors/LockedDoor")) door->setTag("Untagged");
        frames(1);
    }
    eng::Scene& scene() { return *engine.scenes().activeScene(); }
    // The table the active scene was built from, which may be the data directory's or the built-in
    // one.
    const house::FurnitureTable& table() { return *house::FurnitureLayout::of(scene()); }
};

// Where the reach checks start walking from.
constexpr glm::vec3 kHall{0.0f, 0.0f, -10.0f};

// The checks return an empty string when they find nothing wrong. With no file in the data
// directory the log must not mention furniture.json at all, not even to say which file was built.
TEST(FurnitureTable, TheShippedFilePassesEveryCheckInTheHouseItFurnishes) {
    removeFurniture();
    std::string error;
    ASSERT_TRUE(house::readFurnitureTable(house::builtInFurnitureText(), house::builtInHouseData(), error)) << error;
    HouseWorld w;
    EXPECT_EQ(w.table().pieces.size(), house::builtInFurniture().pieces.size());
    EXPECT_EQ(house::checkFurnitureAgainstWalls(w.table(), *w.scene().root("Furniture"), w.scene(), w.scene()), "");
    ASSERT_NE(eng::NavMesh::current(), nullptr);
    EXPECT_EQ(house::checkFurnitureReach(w.table(), *eng::NavMesh::current(), kHall), "");
    EXPECT_FALSE(eng::Log::contains("furniture.json"));
}

// The reach check finds what it looks for: a spot whose box lies under the bed itself, where no
// one can stand, and a radio put beyond the yard's fence.
TEST(FurnitureTable, TheReachCheckNamesASpotOrAThingNoWalkComesTo) {
    removeFurniture();
    HouseWorld w;
    // Only this copy is changed. The house and its mesh stay as built, so the check compares moved
    // boxes with an unmoved bed.
    house::FurnitureTable moved = w.table();
    for (house::FurniturePiece& p : moved.pieces)
        if (p.spot && p.spot->kind == house::SpotKind::Pillow) p.spot->trigger = {{0.0, 1.0, 0.0}, {0.2, 2.0, 0.2}};
    EXPECT_EQ(house::checkFurnitureReach(moved, *eng::NavMesh::current(), kHall),
              "furniture.json: furniture Bed: no walk reaches the trigger box of the spot \"pillow\"");
    // Starts again from the good table; with the pillow still moved, its message would be expected
    // in place of the radio's.
    moved = w.table();
    for (house::FurniturePiece& p : moved.pieces)
        if (p.usable && p.usable->kind == house::UsableKind::Radio) p.usable->at = {0.0, 0.8, -70.0};
    EXPECT_EQ(house::checkFurnitureReach(moved, *eng::NavMesh::current(), kHall),
              "furniture.json: furniture Sideboard: no walk comes within reach of the radio");
}

// On load the data directory's table is checked on the mesh made with it, once play begins.
TEST(FurnitureTable, ASpotNoWalkReachesIsNamedInTheLogWhenPlayBegins) {
    json doc = shipped();
    // A braced list of pairs that each begin with a string becomes a JSON object, so this writes a
    // centre and a size. The box is 0.2 wide around the bed's middle and reaches from 0 to 2 in
    // height.
    pieceNamed(doc, "Bed")["spot"]["trigger"] = {{"centre", {0, 1, 0}}, {"size", {0.2, 2, 0.2}}};
    writeFurniture(doc.dump(1));
    HouseWorld w;
    // The world has read the file by now, so it can go before the checks below, and later loads do
    // not find it.
    removeFurniture();
    EXPECT_EQ(w.countLog("furniture.json: furniture Bed: no walk reaches the trigger box of the spot \"pillow\" (in " +
                         fileInDataDir() + ")"),
              1);
    EXPECT_EQ(w.table().carrying(house::SpotKind::Pillow)->spot->trigger.size, glm::dvec3(0.2, 2.0, 0.2))
        << "the furniture stays as the file has it";
}

// One way to spoil the shipped file. An empty spoil stands for text that is not JSON at all, and
// says is the start of the log line expected, without the file's path that follows.
struct Broken {
    const char* fault;
    std::function<void(json&)> spoil;
    std::string says;
};

TEST(FurnitureTable, AFileWithOneFaultIsNamedInTheLogAndTheBuiltInFurnitureIsBuilt) {
    const Broken cases[] = {
        {"not JSON", nullptr, "furniture.json: not valid JSON"},
        {"no list", [](json& d) { d = json::object(); }, "furniture.json: a \"furniture\" list is missing"},
        {"unknown field", [](json& d) { pieceNamed(d, "Bed")["colour"] = "red"; },
         "furniture.json: furniture Bed: has a field \"colour\" that is not known here"},
        {"field the kind does not take", [](json& d) { pieceNamed(d, "Bed")["scale"] = 2; },
         "furniture.json: furniture Bed: field \"scale\" is not used by furniture of kind bed"},
        {"unknown kind", [](json& d) { pieceNamed(d, "Bed")["kind"] = "hammock"; },
         "furniture.json: furniture Bed: field \"kind\" must be one of armchair, bed, "},
        {"unknown room", [](json& d) { pieceNamed(d, "Bed")["room"] = "Attic"; },
         "furniture.json: furniture Bed: field \"room\" must be one of LivingRoom, Bedroom, Kitchen, Study, Hall, "
         "Yard (not \"Attic\")"},
        {"missing name", [](json& d) { d["furniture"][3].erase("name"); },
         "furniture.json: furniture 4: field \"name\" is missing"},
        {"a path for a name", [](json& d) { pieceNamed(d, "Sofa")["name"] = "Sofa/Left"; },
         "furniture.json: furniture Sofa/Left: field \"name\" must not hold a \"/\""},
        {"missing yaw", [](json& d) { pieceNamed(d, "Sofa").erase("yaw"); },
         "furniture.json: furniture Sofa: field \"yaw\" is missing"},
        {"yaw not a number", [](json& d) { pieceNamed(d, "Sofa")["yaw"] = "north"; },
         "furniture.json: furniture Sofa: field \"yaw\" must be a number of degrees from -360 to 360"},
        {"colour out of range",
         [](json& d) {
             // The list has the right length, one colour, so only the green of 2.0 is out of
             // range.
             pieceNamed(d, "Armchair0")["colours"] = {{1.0, 2.0, 0.0}};
         },
         "furniture.json: furniture Armchair0: field \"colours\" must be a list of one colour, each [r, g, b] from "
         "0 to 1"},
        {"name twice", [](json& d) { pieceNamed(d, "Sofa")["name"] = "Drawers"; },
         "furniture.json: furniture Drawers: the name is taken by entry 1 already"},
        {"spot twice", [](json& d) { pieceNamed(d, "Drawers2")["spot"]["kind"] = "drawer"; },
         "furniture.json: furniture Drawers2: spot \"drawer\" is carried by Drawers already"},
        {"spot missing", [](json& d) { pieceNamed(d, "Bed").erase("spot"); },
         "furniture.json: no piece carries the spot \"pillow\""},
        {"usable missing", [](json& d) { pieceNamed(d, "Sideboard").erase("usable"); },
         "furniture.json: no piece carries the usable \"radio\""},
        {"spot on the wrong kind", [](json& d) { pieceNamed(d, "Sofa")["spot"] = pieceNamed(d, "Bed")["spot"]; },
         "furniture.json: furniture Sofa: spot \"pillow\" needs a piece of kind bed, not sofa"},
        {"empty trigger",
         [](json& d) {
             // A height of exactly 0 is refused too, not only a negative one.
             pieceNamed(d, "Fridge")["spot"]["trigger"]["size"] = {2.4, 0, 2.2};
         },
         "furniture.json: furniture Fridge: spot: trigger: field \"size\" must be [x, y, z], each above 0"},
        {"outside the yard",
         [](json& d) {
             // The house and yard lie towards negative z (the hall is at -10, the shed at -52), so
             // 70 is far off on the other side.
             pieceNamed(d, "WoodenBox")["position"] = {-9, 0, 70};
         },
         "furniture.json: furniture WoodenBox: field \"position\" lies outside the house and its yard"},
        {"in another room", [](json& d) { pieceNamed(d, "Bed")["room"] = "Kitchen"; },
         "furniture.json: furniture Bed: field \"position\" lies in the Bedroom, not in the Kitchen"},
        {"inside a wall",
         [](json& d) {
             // The point still counts as the Bedroom, so the room check passes and the wall is
             // what gets named.
             pieceNamed(d, "Bed")["position"] = {-23.3, 0, -24.5};
         },
         "furniture.json: furniture Bed: stands inside wall WestWall"},
        {"in the shed",
         [](json& d) {
             pieceNamed(d, "WoodenBox")["position"] = {0.5, 0, -52};
         },
         "furniture.json: furniture WoodenBox: stands inside the yard's Shed"},
        {"trigger through a wall",
         [](json& d) {
             // The bed stays where it was and only its trigger box moves, so the message names the
             // box and not the piece.
             pieceNamed(d, "Bed")["spot"]["trigger"]["centre"] = {0, 1, -1.0};
         },
         "furniture.json: furniture Bed: trigger box reaches through wall WestWall"},
        {"usable through a wall",
         [](json& d) {
             pieceNamed(d, "FuseBoxCase")["usable"]["trigger"]["centre"] = {0, 0, -0.2};
         },
         "furniture.json: furniture FuseBoxCase: the fuse box's box reaches through wall EastWall"},
    };
    // The shell is built once, and each case below loads its table against the same walls.
    GameWorld world;
    eng::Scene house("House");
    house::buildShell(house);
    const house::FurniturePiece& shippedBed = *house::builtInFurniture().carrying(house::SpotKind::Pillow);
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.fault);
        json doc = shipped();
        // Calling an empty function would throw, so the case without one skips this and writes
        // cut-off text instead.
        if (c.spoil) c.spoil(doc);
        writeFurniture(c.spoil ? doc.dump(1) : "{\"furniture\": [");
        // Cleared after the file is written and just before the load, so the count of one line
        // belongs to this case alone.
        eng::Log::clear();
        const house::FurnitureTable table = house::loadFurniture(house);
        // Stops here on a wrong count, since the next line takes the first entry.
        ASSERT_EQ(eng::Log::lines().size(), 1u);
        const std::string line = eng::Log::lines()[0];
        // rfind from position 0 asks whether the line starts with the text. The unknown kind case
        // relies on this, as it gives only the first names of the list.
        EXPECT_EQ(line.rfind(c.says, 0), 0u) << line;
        EXPECT_NE(line.find("(in " + fileInDataDir() + "); the built-in furniture is used"), std::string::npos) << line;
        ASSERT_EQ(table.pieces.size(), house::builtInFurniture().pieces.size());
        const house::FurniturePiece* bed = table.carrying(house::SpotKind::Pillow);
        ASSERT_NE(bed, nullptr);
        // The count alone would not tell the tables apart: the case that puts the bed inside a
        // wall has as many pieces, but its bed is at x = -23.3.
        EXPECT_EQ(bed->position, shippedBed.position);
    }
    removeFurniture();
}

// A designer's house whose bedroom has another name: the built-in furniture is built in it all the
// same, and the log says which piece does not fit.
TEST(FurnitureTable, TheBuiltInFurnitureInADesignersHouseSaysWhatOfItDoesNotFit) {
    removeFurniture();
    json plan = json::parse(house::builtInHouseText());
    for (json& room : plan["Rooms"])
        if (room["Name"] == "Bedroom") room["Name"] = "Bedchamber";
    const std::string houseFile = dataDir() + "/house.json";
    // Has to be written before buildShell, which takes the designer's house from the data
    // directory.
    std::ofstream(houseFile) << plan.dump(1);
    GameWorld world;
    eng::Scene house("House");
    house::buildShell(house);
    const house::FurnitureTable table = house::loadFurniture(house);
    // Removed only after both the shell and the furniture have been loaded, because the furniture
    // is checked against this house.
    std::filesystem::remove(houseFile);
    // The rooms listed are those of the house in use, so Bedchamber appears among them while the
    // bed still asks for Bedroom. Unlike a fault in a data directory's file, this leaves nothing
    // to fall back on, and the table is kept whole.
    EXPECT_EQ(world.countLog("furniture.json: furniture Bed: field \"room\" must be one of LivingRoom, Bedchamber, "
                             "Kitchen, Study, Hall, Yard (not \"Bedroom\") (the built-in furniture, in the house of " +
                             houseFile + ")"),
              1);
    EXPECT_EQ(table.pieces.size(), house::builtInFurniture().pieces.size());
}

TEST(FurnitureTable, ABedMovedToTheKitchenIsBuiltThereWithItsSpot) {
    json doc = shipped();
    // A reference into doc, so the three edits below are in the text that doc.dump writes.
    json& bed = pieceNamed(doc, "Bed");
    bed["room"] = "Kitchen";
    bed["position"] = {8, 0, -11};
    bed["yaw"] = 0;
    writeFurniture(doc.dump(1));
    HouseWorld w;
    removeFurniture();
    // Together with the next check this shows that the single line is the notice of the file used,
    // and that no fault was logged.
    EXPECT_EQ(w.countLog("furniture.json"), 1) << "no more than the line that says which file is built";
    EXPECT_EQ(w.countLog("furniture.json: the furniture of " + fileInDataDir() + " is built"), 1);
    eng::GameObject* built = w.scene().findPath("Furniture/Bed");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->transform().position(), glm::vec3(8.0f, 0.0f, -11.0f));
    ASSERT_NE(built->getComponent<RemovePillow>(), nullptr);
    // The spot's volume lies in the kitchen now, where the walk from the hall ends.
    eng::BoxCollider* volume = nullptr;
    // The bed can carry solid boxes as well, so the spot's volume is picked out by being a
    // trigger.
    for (eng::BoxCollider* c : built->getComponents<eng::BoxCollider>())
        if (c->isTrigger) volume = c;
    ASSERT_NE(volume, nullptr);
    // The collider's centre is in the bed's own space and has to be brought into the world before
    // it is compared with the kitchen.
    const glm::vec3 centre = built->transform().transformPoint(volume->center.get());
    EXPECT_TRUE(house::kKitchen.contains(centre)) << centre.x << ", " << centre.z;
    EXPECT_EQ(house::checkFurnitureReach(w.table(), *eng::NavMesh::current(), kHall), "");
    // The paper's target follows the bed: same x and z as the new position, 1.9 up.
    EXPECT_EQ(w.scene().findPath(std::string(puzzles::kPaperTargets) + "/PillowPaper")->transform().position(),
              glm::vec3(8.0f, 1.9f, -11.0f));
}

}  // namespace
