#pragma once
// Where things stand in the house and its yard, in metres (Y up). The house's front wall lies on
// z = 0 and faces +Z, the yard in front of it. The house and the yard are built from their data
// files (house_plan.h, yard_plan.h: walls, doorways, lamps, fence, vans, shed); these are the
// shipped files' numbers that the furniture, the level table and the tests place things by. Everyone walks fast here
// (10 m/s, 15 m/s in hard mode) and monsters see 20 m and catch at 10 m (6 m hard) straight through walls, so the house
// is a big one.
//
//   z = -32 +------------+--back door--+-------------+      back yard, shed at z = -50
//           |  Bedroom   |             |   Study     |
//           |          door    Hall   door (locked)  |
//   z = -15 +------------+             +-------------+
//           | Living room|             |   Kitchen   |
//           |          door           door           |
//   z = 0   +------------+--front door-+-------------+      front yard: the sausage van to the
//         x = -24      x = -3   x = 0  x = 3        x = 24   east, the second van to the west,
//                                                            the gate at z = 60
#include <glm/glm.hpp>

namespace house {

inline constexpr float kWallHeight = 3.2f;
inline constexpr float kWallThickness = 0.25f;
inline constexpr float kDoorWidth = 1.8f;
inline constexpr float kDoorHeight = 2.2f;
inline constexpr float kEyeHeight = 1.62f;

// The house's outer wall lines.
inline constexpr float kWest = -24.0f, kEast = 24.0f, kFront = 0.0f, kBack = -32.0f;
// The hall runs from the front door to the back door between two walls along Z.
inline constexpr float kHallWestX = -3.0f, kHallEastX = 3.0f;
// The walls between the front rooms and the back rooms, on each side of the hall.
inline constexpr float kRoomsDivideZ = -15.0f;

// Axis-aligned floor areas (x0, z0) to (x1, z1).
struct Area {
    glm::vec2 min, max;
    constexpr bool contains(glm::vec3 p) const { return p.x > min.x && p.x < max.x && p.z > min.y && p.z < max.y; }
    constexpr glm::vec3 center(float y = 0.0f) const { return {(min.x + max.x) * 0.5f, y, (min.y + max.y) * 0.5f}; }
    constexpr glm::vec2 size() const { return max - min; }
};
inline constexpr Area kHall{{kHallWestX, kBack}, {kHallEastX, kFront}};
inline constexpr Area kLivingRoom{{kWest, kRoomsDivideZ}, {kHallWestX, kFront}};
inline constexpr Area kBedroom{{kWest, kBack}, {kHallWestX, kRoomsDivideZ}};
inline constexpr Area kKitchen{{kHallEastX, kRoomsDivideZ}, {kEast, kFront}};
inline constexpr Area kStudy{{kHallEastX, kBack}, {kEast, kRoomsDivideZ}};
inline constexpr Area kHouse{{kWest, kBack}, {kEast, kFront}};

// A doorway: its centre on the floor, whether its wall runs along X (else along Z), its width.
// The hinged leaves that close them are the puzzle builder's; the shell only leaves the hole.
struct Doorway {
    glm::vec3 center;
    bool wallAlongX;
    float width;
};
inline constexpr Doorway kFrontDoor{{0.0f, 0.0f, kFront}, true, kDoorWidth};
inline constexpr Doorway kBackDoor{{0.0f, 0.0f, kBack}, true, kDoorWidth};
inline constexpr Doorway kLivingRoomDoor{{kHallWestX, 0.0f, -7.5f}, false, kDoorWidth};
inline constexpr Doorway kBedroomDoor{{kHallWestX, 0.0f, -22.0f}, false, kDoorWidth};
inline constexpr Doorway kKitchenDoor{{kHallEastX, 0.0f, -7.5f}, false, kDoorWidth};
// The study's door is the locked one: a find-the-key picture up to the fifth level, a door after.
inline constexpr Doorway kStudyDoor{{kHallEastX, 0.0f, -22.0f}, false, kDoorWidth};

// The search spots, where the furniture that hides the code papers stands (floor positions; the
// puzzle builder places and turns the pieces, and may move them). In the order of the code chain.
inline constexpr glm::vec3 kBedSpot{-19.0f, 0.0f, -24.5f};           // the pillow on the bed (bedroom)
inline constexpr glm::vec3 kDrawersSpot{-23.3f, 0.0f, -8.0f};        // first chest of drawers (living room)
inline constexpr glm::vec3 kFridgeSpot{22.0f, 0.0f, -14.3f};         // fridge (kitchen, back wall)
inline constexpr glm::vec3 kCupBoardSpot{23.3f, 0.0f, -6.0f};        // cupboard (kitchen, east wall)
inline constexpr glm::vec3 kWoodenBoxSpot{-9.0f, 0.0f, 7.0f};        // wooden box with two lids (front yard)
inline constexpr glm::vec3 kSecondDrawersSpot{23.3f, 0.0f, -20.0f};  // second chest of drawers (study)
// Interactables that win a level when used.
inline constexpr glm::vec3 kRadioSpot{-14.0f, 0.0f, -1.2f};    // the radio on a sideboard, living room front wall
inline constexpr glm::vec3 kFuseBoxSpot{23.7f, 1.4f, -27.0f};  // the fuse box lever on the study's east wall

// The fenced yard, gate in the south fence in line with the front door.
inline constexpr float kYardWest = -60.0f, kYardEast = 60.0f, kYardNorth = -60.0f, kYardSouth = 60.0f;
inline constexpr Area kYard{{kYardWest, kYardNorth}, {kYardEast, kYardSouth}};

// The sausage van, cab towards +X, its rear doors (and the keypad) facing the path at -X.
inline constexpr glm::vec3 kVanPosition{30.0f, 0.0f, 28.0f};
inline constexpr glm::vec3 kVanKeypadSpot{26.2f, 0.0f, 28.0f};  // where the player stands at the keypad

// Where the monsters go round, far from the spots a player must stand at; hard levels add loops
// across the front yard between the house and the van, which the player has to time.
inline constexpr Area kBackYardPatrol{{-50.0f, -58.0f}, {50.0f, -42.0f}};
inline constexpr Area kWestYardPatrol{{-58.0f, -30.0f}, {-40.0f, 50.0f}};
inline constexpr Area kEastYardPatrol{{46.0f, -30.0f}, {58.0f, 50.0f}};
inline constexpr Area kFrontYardCrossing{{4.0f, 12.0f}, {20.0f, 44.0f}};

}  // namespace house
