#pragma once
// The yard as data: the fence and its gate, the paths, the flower beds, the woods beyond the fence
// and the trees inside it, the garden shed, and where the vans stand (content/yard.json, built
// into the program; a yard.json in the data directory is built instead).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/house/house_layout.h"

namespace house {

struct HousePlan;

enum class PathSurface { Stone, Gravel };

// A straight path on the ground from `from` to `to` (x, z), `width` wide.
struct YardPath {
    std::string name;
    PathSurface surface = PathSurface::Stone;
    glm::vec2 from{0.0f}, to{0.0f};
    float width = 1.0f;
};

struct YardVan {
    std::string name;  // the object the van is built as
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
};

struct YardPlan {
    Area fence{};
    float gateCenter = 0.0f, gateWidth = 4.0f;  // the gate stands in the south fence, centred at x
    std::vector<YardPath> paths;
    std::vector<glm::vec2> flowerBeds;
    int woodsCount = 0;
    float woodsRadius = 72.0f, woodsWobble = 0.0f;
    std::vector<glm::vec3> trees;  // inside the fence, solid
    glm::vec3 shed{0.0f};
    std::vector<YardVan> vans;

    // The van the game builds under `name`: one of kVanNames, always there once read.
    const YardVan& van(std::string_view name) const;
};

// The vans the game builds, each placed by the yard: the sausage van the friends are held in, the
// parked second van, and the two monster vans the gun levels shoot.
inline constexpr const char* kVanNames[] = {"SausageVan", "Van", "SupplyVan", "FoodTruck"};

// Floor footprints the checks keep out of the house: a van with room round it, the shed, a tree's
// trunk, a flower bed.
inline constexpr float kVanClearance = 3.0f;
inline constexpr glm::vec2 kShedSize{3.2f, 2.6f};
inline constexpr glm::vec2 kFlowerBedSize{3.6f, 0.9f};

// The plan of `jsonText` checked against `house` (nothing of the yard stands in it), or nothing
// with `error` set to the line naming the first fault ("yard.json: van Van: stands inside the house").
std::optional<YardPlan> readYardPlan(const std::string& jsonText, const HousePlan& house, std::string& error);
// The yard built into the program.
const std::string& builtInYardText();

}  // namespace house
