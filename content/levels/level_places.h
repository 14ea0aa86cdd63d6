#pragma once
// Where a level may put someone: inside the fenced yard, clear of the house's walls, and on the
// navigation mesh. The level table and the patrols are checked against it once the house stands.
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace eng {
class NavMesh;
class Scene;
}  // namespace eng

namespace level {

class FloorCheck {
public:
    // A solid wall piece: its name and its box's world bounds.
    struct Wall {
        std::string name;
        glm::vec3 min, max;
    };

    // The fenced yard as last loaded, the solid boxes under "House" in `s`, and the navigation mesh
    // in use (none in a scene without a house: then only the yard is checked).
    static FloorCheck of(const eng::Scene& s);
    FloorCheck(glm::vec2 yardMin, glm::vec2 yardMax, std::vector<Wall> walls, const eng::NavMesh* nav);

    // Empty when someone `radius` wide can stand at `p` with walkable floor within `reach`;
    // else what is wrong ("is inside wall HallWest", "is outside the yard", "is 4.2 m from the
    // navigation mesh (at most 0.5)").
    std::string fault(glm::vec3 p, float radius, float reach) const;
    // The navigation mesh's point nearest to `p` within `reach` (or `p` itself without a mesh).
    bool snap(glm::vec3 p, float reach, glm::vec3& onMesh) const;
    const eng::NavMesh* nav() const { return nav_; }

private:
    glm::vec2 yardMin_, yardMax_;
    std::vector<Wall> walls_;
    const eng::NavMesh* nav_;
};

// "[x, z]" with at most two decimals, as a designer wrote it.
std::string floorText(glm::vec3 p);

}  // namespace level
