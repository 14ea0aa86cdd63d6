// The house and yard files: the shipped ones pass every load check and agree with the layout the
// furniture and levels are placed by; a file with one fault is refused with a line naming the
// file, the entry, the field and what is wrong; and a data directory's faulty file leaves the
// built-in house or yard built, with the log saying why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "content/house/house_data.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/log.h"

namespace {

using nlohmann::json;

// Parsed afresh on each call, so a test can spoil its copy without changing what the next one
// starts from.
json shippedHouse() { return json::parse(house::builtInHouseText()); }
json shippedYard() { return json::parse(house::builtInYardText()); }

// A data directory of this test process's own (CTest runs the cases side by side).
std::string dataDirectory() {
    // Set up once per process, on first use. The process id in the path keeps cases running side
    // by side from reading each other's files, and setCurrent makes this the directory that
    // loadHouseData looks in.
    static const std::string dir = [] {
        const std::string path = testing::TempDir() + "/house_plan_data." + std::to_string(::getpid());
        std::string error;
        auto paths = eng::DataPaths::open({path, "", ""}, error);
        EXPECT_TRUE(paths) << error;
        eng::DataPaths::setCurrent(*paths);
        return paths->directory();
    }();
    return dir;
}

// Keeps one test's files and log lines from reaching the next, since the tests of a process share
// the data directory. Clearing the log at the start lets a test expect exactly one copy of a line;
// removing both files at the end brings the built-in copies back into use.
struct DesignerFiles {
    DesignerFiles() { eng::Log::clear(); }
    ~DesignerFiles() {
        // remove_all rather than remove, because a test may have put a directory at this path. It
        // also accepts a path where nothing exists.
        std::filesystem::remove_all(dataDirectory() + "/house.json");
        std::filesystem::remove_all(dataDirectory() + "/yard.json");
    }
    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed by the end of this statement,
        // before the test loads the file. Writing the same name again replaces the earlier
        // contents.
        std::ofstream(dataDirectory() + "/" + name) << text;
    }
    static int countLog(const std::string& line) {
        int n = 0;
        // Counts only lines equal to the whole text, so a changed word or an added prefix in the
        // log fails the test.
        for (const std::string& l : eng::Log::lines()) n += l == line;
        return n;
    }
};

// The layout is held twice, in the shipped JSON and in the constants of the house namespace. The
// comparisons are exact, so moving a wall, door, room or van in one means changing the other by
// the same amount.
TEST(HousePlan, TheShippedFilesPassTheChecksAndMatchTheLayoutTheFurnitureIsPlacedBy) {
    std::string error;
    const std::optional<house::HousePlan> plan = house::readHousePlan(house::builtInHouseText(), error);
    // Stops on a refused file, because the yard check and everything below dereference the plan.
    ASSERT_TRUE(plan) << error;
    ASSERT_TRUE(house::readYardPlan(house::builtInYardText(), *plan, error)) << error;

    EXPECT_EQ(plan->outline.min, house::kHouse.min);
    EXPECT_EQ(plan->outline.max, house::kHouse.max);
    struct Named {
        const char* name;
        house::Doorway doorway;
    };
    // The door named LockedDoor is the one that hangs in the study doorway.
    for (const Named& d : {Named{"FrontDoor", house::kFrontDoor}, Named{"BackDoor", house::kBackDoor},
                           Named{"LivingRoomDoor", house::kLivingRoomDoor}, Named{"BedroomDoor", house::kBedroomDoor},
                           Named{"KitchenDoor", house::kKitchenDoor}, Named{"LockedDoor", house::kStudyDoor}}) {
        SCOPED_TRACE(d.name);
        const house::PlanDoor* door = plan->door(d.name);
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->doorway.center, d.doorway.center);
        EXPECT_EQ(door->doorway.wallAlongX, d.doorway.wallAlongX);
        EXPECT_EQ(door->doorway.width, d.doorway.width);
    }
    // Rooms are matched by their rectangle and not by name, so their order and names in the file
    // do not matter here.
    for (const house::Area& room : {house::kLivingRoom, house::kBedroom, house::kKitchen, house::kStudy, house::kHall})
        EXPECT_TRUE(
            std::any_of(plan->rooms.begin(), plan->rooms.end(),
                        [&](const house::PlanRoom& r) { return r.area.min == room.min && r.area.max == room.max; }))
            << room.min.x << ", " << room.min.y;
    const house::YardPlan yard = *house::readYardPlan(house::builtInYardText(), *plan, error);
    EXPECT_EQ(yard.fence.min, house::kYard.min);
    EXPECT_EQ(yard.fence.max, house::kYard.max);
    EXPECT_EQ(yard.van("SausageVan").position, house::kVanPosition);
}

// The doors turn as they did when they were placed by hand: a hall door's leaf swings into its
// room, the back door's into the hall, the front door's two leaves into the hall.
TEST(HousePlan, HingeAndSwingGiveEachDoorItsTurn) {
    // Comes from the built-in data and not from loadHouseData, so files in the data directory play
    // no part in the result.
    const house::HousePlan& plan = house::builtInHouseData().house;
    struct Case {
        const char* door;
        float yaw, openYaw;
    };
    for (Case c : {Case{"LivingRoomDoor", 90.0f, 90.0f}, Case{"KitchenDoor", 90.0f, -90.0f},
                   Case{"LockedDoor", 90.0f, -90.0f}, Case{"BackDoor", 0.0f, -90.0f}, Case{"FrontDoor", 0.0f, 95.0f}}) {
        SCOPED_TRACE(c.door);
        EXPECT_EQ(plan.door(c.door)->yaw, c.yaw);
        EXPECT_EQ(plan.door(c.door)->openYaw, c.openYaw);
    }
    EXPECT_TRUE(plan.door("LockedDoor")->locked);
    EXPECT_FALSE(plan.door("KitchenDoor")->locked);
    EXPECT_EQ(house::frontLeafHingeZ(*plan.door("FrontDoor")), -0.08f) << "on the hall side";

    // Hung from the other post and swung the other way, the kitchen door turns the other way.
    json h = shippedHouse();
    // Doors are picked by their place in the shipped file, where index 2 is the kitchen door.
    // Reordering that list means changing the indices here and in kBroken.
    h["Doors"][2]["Hinge"] = "north";
    h["Doors"][2]["Swing"] = "west";
    std::string error;
    const auto turned = house::readHousePlan(h.dump(), error);
    ASSERT_TRUE(turned) << error;
    EXPECT_EQ(turned->door("KitchenDoor")->yaw, -90.0f);
    // Still -90, the same as before the edit: moving the hinge to the other post mirrors the turn,
    // and reversing the swing mirrors it back. Only the closed yaw changes, from 90 to -90.
    EXPECT_EQ(turned->door("KitchenDoor")->openYaw, -90.0f);
}

// One row holds a single fault. The spoil function edits fresh copies of both shipped files,
// leaving one of them untouched, and says is the complete error line expected, not a part of it.
struct Broken {
    const char* fault;
    std::function<void(json& house, json& yard)> spoil;
    const char* says;
};

class BrokenFile : public testing::TestWithParam<Broken> {};

// The house is read first, because the yard is checked against its plan. If the house is refused,
// its error is the one compared. If it passes, the fault must be in the yard, so a house fault
// that slipped through would fail here, where the unspoiled yard is accepted.
TEST_P(BrokenFile, IsRefusedWithALineNamingTheEntryAndTheField) {
    json h = shippedHouse(), y = shippedYard();
    GetParam().spoil(h, y);
    std::string error;
    std::optional<house::HousePlan> plan = house::readHousePlan(h.dump(), error);
    if (plan) {
        EXPECT_FALSE(house::readYardPlan(y.dump(), *plan, error));
    }
    EXPECT_EQ(error, GetParam().says);
}

// Entries are spoiled by index, so the rows depend on the order of the shipped files: walls 4, 5
// and 6 are HallWallWest, HallWallEast and DivideWallWest, door 5 is the front door and van 2 is
// SupplyVan. Inserting an entry earlier in a list shifts the fault to another entry, and the
// expected line no longer matches.
const Broken kBroken[] = {
    {"an unknown field", [](json& h, json&) { h["Walls"][4]["Colour"] = "red"; },
     "house.json: wall HallWallWest: has a field \"Colour\" that is not one of its fields"},
    {"a door in no wall's opening", [](json& h, json&) { h["Doors"][2]["Opening"] = "PantryDoor"; },
     "house.json: door KitchenDoor: field \"Opening\" names no doorway \"PantryDoor\" in any wall's \"Openings\""},
    {"overlapping openings", [](json& h, json&) { h["Walls"][4]["Openings"][1]["Center"] = -8.5; },
     "house.json: wall HallWallWest, opening BedroomDoor: overlaps opening LivingRoomDoor"},
    {"an opening wider than its wall",
     [](json& h, json&) {
         // Replaces the wall's whole list with one window. It is given no name, so the error calls
         // it by its place counted from one, "opening 1". Its 30 m exceed the wall's 20.75 m
         // wherever it is centred.
         h["Walls"][6]["Openings"] = {
             {{"Kind", "window"}, {"Center", -13.5}, {"Width", 30}, {"Bottom", 1}, {"Top", 2}}};
     },
     "house.json: wall DivideWallWest, opening 1: field \"Width\" is 30 m, wider than its wall (20.75 m)"},
    {"an opening past its wall's end", [](json& h, json&) { h["Walls"][4]["Openings"][0]["Center"] = -0.5; },
     "house.json: wall HallWallWest, opening LivingRoomDoor: field \"Center\" puts the opening past the end of its "
     "wall, which runs from -31.875 m to -0.125 m"},
    {"a doorway off the floor", [](json& h, json&) { h["Walls"][5]["Openings"][0]["Bottom"] = 0.5; },
     "house.json: wall HallWallEast, opening KitchenDoor: field \"Bottom\" must be 0: a doorway starts at the floor"},
    {"a room outside the house",
     [](json& h, json&) {
         // Only the Min corner moves; Max keeps its shipped value, so the room is stretched out
         // past the outline.
         h["Rooms"][0]["Min"] = {-30, -15};
     },
     "house.json: room LivingRoom: lies outside the house's \"Outline\""},
    {"a number out of range", [](json& h, json&) { h["Lamps"][0]["Range"] = -1; },
     "house.json: lamp LivingRoomLampWest: field \"Range\" must be a number from 0.5 to 60"},
    {"a hinge on no post of its wall", [](json& h, json&) { h["Doors"][0]["Hinge"] = "west"; },
     "house.json: door LivingRoomDoor: field \"Hinge\" must be one of north, south (not \"west\")"},
    {"no front door", [](json& h, json&) { h["Doors"].erase(5); },
     "house.json: field \"Doors\" must hold the double door \"FrontDoor\" (\"Leaves\": 2) that the opening story "
     "swings open"},
    {"two doors in one doorway", [](json& h, json&) { h["Doors"][1]["Opening"] = "LivingRoomDoor"; },
     "house.json: door BedroomDoor: field \"Opening\" is the doorway door LivingRoomDoor hangs in already"},
    {"a van inside the house",
     [](json&, json& y) {
         // The two numbers are x and z on the ground, so the van stands at x 0 and 10 m into
         // negative z, within the house.
         y["Vans"][1]["Position"] = {0, -10};
     },
     "yard.json: van Van: field \"Position\" stands inside the house"},
    {"the shed inside the house",
     [](json&, json& y) {
         y["Shed"] = {-10, -30};
     },
     "yard.json: field \"Shed\" stands inside the house"},
    {"a path into the house",
     [](json&, json& y) {
         y["Paths"][0]["From"] = {0, -5};
     },
     "yard.json: path GardenPath: field \"From\" stands inside the house"},
    {"a van the game does not build", [](json&, json& y) { y["Vans"][3]["Name"] = "IceCreamVan"; },
     "yard.json: van IceCreamVan: field \"Name\" names no van the game builds (SausageVan, Van, SupplyVan, "
     "FoodTruck)"},
    {"a van missing", [](json&, json& y) { y["Vans"].erase(2); },
     "yard.json: field \"Vans\" has no van \"SupplyVan\", which the game builds"},
    {"a tree outside the fence",
     [](json&, json& y) {
         // Index 0 in the file is "tree 1" in the error, as trees are counted from one.
         y["Trees"][0] = {-70, 20};
     },
     "yard.json: tree 1: field \"Position\" stands outside the fence"},
    {"a fence through the house",
     [](json&, json& y) {
         // Pulls one corner of the fence in so that its side at x = -20 no longer passes outside
         // the house.
         y["Fence"]["Min"] = {-20, -60};
     },
     "yard.json: Fence: must go round the house, clear of its outline on every side"},
};

INSTANTIATE_TEST_SUITE_P(OneFaultEach, BrokenFile, testing::ValuesIn(kBroken),
                         [](const testing::TestParamInfo<Broken>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "a van missing" becomes "a_van_missing". Names must also
                             // be unique, so two faults must differ in more than their
                             // punctuation.
                             std::string name = info.param.fault;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(HousePlan, NotJsonIsSaidSo) {
    std::string error;
    EXPECT_FALSE(house::readHousePlan("{\"Walls\": [", error));
    // The text is 11 characters long, so column 12 is just past its end, where the parser still
    // expected a value.
    EXPECT_EQ(error, "house.json: not valid JSON at line 1, column 12");
}

TEST(HouseData, AFaultyFileInTheDataDirectoryLeavesTheBuiltInCopyBuiltAndTheLogSaysWhy) {
    DesignerFiles files;
    const std::string dir = dataDirectory();
    json h = shippedHouse();
    // The same overlap as in kBroken, this time read from disk, to see what the loader does after
    // the refusal.
    h["Walls"][4]["Openings"][1]["Center"] = -8.5;
    files.write("house.json", h.dump());
    json y = shippedYard();
    y["Vans"][1]["Position"] = {0, -10};
    files.write("yard.json", y.dump());

    const house::HouseData& data = house::loadHouseData();
    EXPECT_EQ(data.houseSource, "the built-in house");
    EXPECT_EQ(data.yardSource, "the built-in yard");
    // The file moved this doorway to -8.5, so finding it at its constant shows that nothing of the
    // refused file was kept.
    EXPECT_EQ(data.house.door("BedroomDoor")->doorway.center, house::kBedroomDoor.center);
    EXPECT_EQ(data.yard.van("Van").position, house::builtInHouseData().yard.van("Van").position);
    EXPECT_EQ(
        files.countLog("house.json: wall HallWallWest, opening BedroomDoor: overlaps opening LivingRoomDoor (in " +
                       dir + "/house.json); the built-in house is built"),
        1);
    EXPECT_EQ(files.countLog("yard.json: van Van: field \"Position\" stands inside the house (in " + dir +
                             "/yard.json); the built-in yard is built"),
              1);
    // Compares addresses: houseData() must hand out the very object the load returned, not a
    // second copy.
    EXPECT_EQ(&house::houseData(), &data) << "the later steps build what this load read";
}

TEST(HouseData, ADesignersHouseIsBuiltAndTheBuiltInYardIsCheckedAgainstIt) {
    DesignerFiles files;
    const std::string dir = dataDirectory();
    json h = shippedHouse();
    // Only the opening is moved. The door names its opening, so it follows: x 3 comes from the
    // wall, y 0 is the floor and z is the new centre.
    h["Walls"][5]["Openings"][0]["Center"] = -4.5;  // the kitchen doorway nearer the front
    files.write("house.json", h.dump());
    // The result is a reference to data that a later load may replace, so it is checked before the
    // next file is written and loaded.
    const house::HouseData& moved = house::loadHouseData();
    EXPECT_EQ(moved.houseSource, dir + "/house.json");
    EXPECT_EQ(moved.house.door("KitchenDoor")->doorway.center, glm::vec3(3.0f, 0.0f, -4.5f));
    EXPECT_EQ(files.countLog("house.json: the house of " + dir + "/house.json is built"), 1);

    // A house grown over the back yard leaves the built-in yard no room: the house is refused.
    h = shippedHouse();
    // No yard file is written, so the built-in yard is the one that must fit. Stretching the
    // outline back to z = -55 covers its sixth tree, and since the yard has nothing else to fall
    // back on, the house gives way.
    h["Outline"]["Min"] = {-24, -55};
    files.write("house.json", h.dump());
    const house::HouseData& grown = house::loadHouseData();
    EXPECT_EQ(grown.houseSource, "the built-in house");
    EXPECT_EQ(grown.house.outline.min, house::kHouse.min);
    EXPECT_EQ(files.countLog("house.json: " + dir +
                             "/house.json leaves no room for the built-in yard (yard.json: tree 6: field \"Position\" "
                             "stands inside the house); the built-in house is built"),
              1);

    // Something other than a file there is passed over with a line, as for the level table.
    std::filesystem::remove_all(dir + "/house.json");
    // Works only because the file was removed just above; a directory cannot be created where a
    // file of that name stands.
    std::filesystem::create_directory(dir + "/house.json");
    EXPECT_EQ(house::loadHouseData().houseSource, "the built-in house");
    EXPECT_EQ(files.countLog("house.json: " + dir +
                             "/house.json is a directory, not a regular file; the built-in house is built"),
              1);
}

}  // namespace
