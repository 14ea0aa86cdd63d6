#pragma once
// The house as data: its outline, the rooms and their floors, the walls with their door and
// window openings, the doors hung in them, and the lamps (content/house.json, built into the
// program; a house.json in the data directory is built instead). The shell, the doors and the
// navigation mesh are built from it; the art (brick, plaster, trim, the lamp's shade) stays in code.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/house/house_layout.h"

namespace house {

// A hole in a wall: its centre along the wall, its width, and the span from bottom to top.
struct PlanOpening {
    std::string name;  // a doorway's name, which its door refers to; windows may have none
    bool window = false;
    float center = 0.0f, width = 0.0f, bottom = 0.0f, top = 0.0f;
};

// A straight wall along X at z = line (alongX), or along Z at x = line, from `from` to `to`.
struct PlanWall {
    std::string name;  // the pieces built from it are named after it ("HallWallWest3")
    bool alongX = true;
    float line = 0.0f, from = 0.0f, to = 0.0f;
    int outside = 0;  // 0 for an inner wall, else the side (+1 / -1 on the other axis) facing outdoors
    std::vector<PlanOpening> openings;
    // The floor point `along` the wall on its line.
    glm::vec3 at(float along, float y = 0.0f) const;
};

enum class FloorKind { Wood, Tiles };

struct PlanRoom {
    std::string name;
    Area area;
    FloorKind floor = FloorKind::Wood;
    glm::vec3 tint{1.0f};
    float textureScale = 1.0f;
};

// A door hung in a doorway. A single leaf turns about its hinge post; a double door's two leaves
// turn about both posts, mirrored.
struct PlanDoor {
    std::string name;     // the object's name under "Doors"
    std::string opening;  // the doorway it hangs in
    Doorway doorway{};    // where that doorway is
    float height = kDoorHeight;
    int leaves = 1;
    // The door's turn about Y that puts its hinge post at local -X, the doorway along local X.
    float yaw = 0.0f;
    // The leaf's turn when open, degrees about its hinge (a double door's -X leaf; the other turns
    // the opposite way).
    float openYaw = 90.0f;
    // The side of the wall the leaves swing to, along the wall's normal in the door's frame (+1
    // or -1 on local Z).
    float swingSide = -1.0f;
    bool locked = false;  // a solid leaf with a keyhole, that the levels lock
};

// The double door the opening story swings open: every house has it.
inline constexpr const char* kFrontDoorName = "FrontDoor";
// Where a double door's leaves hinge across the wall: a little in from its middle, on the side
// they swing to.
inline float frontLeafHingeZ(const PlanDoor& d) { return d.swingSide * 0.08f; }

struct PlanLamp {
    std::string name;
    glm::vec3 position{0.0f};
    glm::vec3 colour{1.0f};
    float range = 10.0f, intensity = 1.0f;
};

struct HousePlan {
    Area outline{};
    glm::vec2 chimney{0.0f};
    std::vector<PlanRoom> rooms;
    std::vector<PlanWall> walls;
    std::vector<PlanDoor> doors;
    std::vector<PlanLamp> lamps;

    const PlanDoor* door(std::string_view name) const;
    const PlanRoom* room(std::string_view name) const;
};

// The plan of `jsonText`, or nothing with `error` set to the line naming the first fault
// ("house.json: wall HallWallWest, opening KitchenDoor: overlaps opening BedroomDoor").
std::optional<HousePlan> readHousePlan(const std::string& jsonText, std::string& error);
// The house built into the program.
const std::string& builtInHouseText();

}  // namespace house
