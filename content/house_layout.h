#pragma once
// Where things stand in the house and its yard, in metres (Y up, -Z is "north", the way the
// player faces at the spawn point). The scene builders and the tests read the same numbers.
//
//   z = -10 +-----------+-----------+
//           |  Bedroom  |  Kitchen  |
//   z = -5  +--door-----+-----door--+
//           |        Living room    |
//   z = 0   +---------front door----+      yard, van to the east, gate at z = 16
//         x = -8       x = 0       x = 8
#include <glm/glm.hpp>

namespace house {

inline constexpr float kWallHeight = 2.8f;
inline constexpr float kWallThickness = 0.2f;
inline constexpr float kDoorWidth = 1.6f;
inline constexpr float kDoorHeight = 2.2f;

// The house's outer wall lines.
inline constexpr float kWest = -8.0f, kEast = 8.0f, kFront = 0.0f, kBack = -10.0f;
// The wall between the living room and the two back rooms, and the one between those.
inline constexpr float kHallZ = -5.0f;
inline constexpr float kMiddleX = 0.0f;
// Doorway centres: bedroom and kitchen doors in the hall wall, the front door.
inline constexpr float kBedroomDoorX = -4.0f;
inline constexpr float kKitchenDoorX = 4.0f;
inline constexpr float kFrontDoorX = 0.0f;

// Axis-aligned floor areas (x0, z0) to (x1, z1) of the rooms.
struct Area {
    glm::vec2 min, max;
    bool contains(glm::vec3 p) const { return p.x > min.x && p.x < max.x && p.z > min.y && p.z < max.y; }
    glm::vec3 center(float y = 0.0f) const { return {(min.x + max.x) * 0.5f, y, (min.y + max.y) * 0.5f}; }
};
inline constexpr Area kLivingRoom{{kWest, kHallZ}, {kEast, kFront}};
inline constexpr Area kBedroom{{kWest, kBack}, {kMiddleX, kHallZ}};
inline constexpr Area kKitchen{{kMiddleX, kBack}, {kEast, kHallZ}};

// The fenced yard, with its gate on the south side.
inline constexpr float kYardWest = -18.0f, kYardEast = 18.0f, kYardNorth = -15.0f, kYardSouth = 16.0f;
inline constexpr float kGateWidth = 3.0f;

// Spawn points: the player in the yard facing the front door, the monster in the bedroom.
inline constexpr glm::vec3 kPlayerSpawn{0.0f, 0.0f, 9.0f};
inline constexpr glm::vec3 kMonsterSpawn{-2.0f, 0.0f, -7.5f};
// The van stands east of the garden path, its rear doors facing the path (-X).
inline constexpr glm::vec3 kVanPosition{10.5f, 0.0f, 6.0f};

}  // namespace house
