/*
 * Decides whether a spot on the floor can hold someone, and words the reason when it cannot. The
 * factory gathers the yard's bounds, the world boxes of the house's solid colliders and the
 * navigation mesh once, so a check made after the house changes needs a new FloorCheck. A check
 * goes from the yard to the walls to the mesh and stops at the first fault, returning text that a
 * caller can put after the name of the place. An empty text means that the spot is fine.
 */
#include "content/levels/level_places.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/house/house_data.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace level {
namespace {

// A standing body reaches from a little above its feet to head height; a box wholly above or
// below that (a lintel over a doorway, a threshold) is no wall to it.
constexpr float kFeet = 0.15f, kHead = 1.8f;

std::string metres(float m) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", m);
    return text;
}

// Two decimals with the idle ones cut: 3.50 becomes "3.5" and 4.00 becomes "4". The point ends the
// trimming, so 10.00 keeps its own zero, and -0.001, printed as "-0.00", ends as "0".
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

}  // namespace

std::string floorText(glm::vec3 p) { return "[" + number(p.x) + ", " + number(p.z) + "]"; }

FloorCheck FloorCheck::of(const eng::Scene& s) {
    std::vector<Wall> walls;
    if (const eng::GameObject* house = s.root("House")) {
        std::vector<eng::BoxCollider*> boxes;
        house->getComponentsInChildren(boxes, true);
        for (const eng::BoxCollider* box : boxes) {
            if (box->isTrigger || !box->enabled()) continue;
            const glm::mat4 toWorld = box->gameObject().transform().localToWorld();
            const glm::vec3 half = box->size.get() * 0.5f, c = box->center.get();
            Wall w{box->gameObject().name(), glm::vec3(1e9f), glm::vec3(-1e9f)};
            // The three low bits of k choose the sign on each axis, so k = 5 is the corner at +x,
            // -y, +z. The bounds lie along the world axes, so a wall turned at an angle blocks
            // more floor than it covers.
            for (int k = 0; k < 8; ++k) {
                const glm::vec3 local =
                    c + glm::vec3(k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z);
                const glm::vec3 world(toWorld * glm::vec4(local, 1.0f));
                w.min = glm::min(w.min, world);
                w.max = glm::max(w.max, world);
            }
            walls.push_back(std::move(w));
        }
    }
    const house::Area& fence = house::houseData().yard.fence;
    return FloorCheck(fence.min, fence.max, std::move(walls), eng::NavMesh::of(s));
}

FloorCheck::FloorCheck(glm::vec2 yardMin, glm::vec2 yardMax, std::vector<Wall> walls, const eng::NavMesh* nav)
    : yardMin_(yardMin), yardMax_(yardMax), walls_(std::move(walls)), nav_(nav) {}

std::string FloorCheck::fault(glm::vec3 p, float radius, float reach) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) return "is not a place";
    // The yard's corners are two-dimensional, so their y holds the world's z.
    if (p.x - radius < yardMin_.x || p.x + radius > yardMax_.x || p.z - radius < yardMin_.y ||
        p.z + radius > yardMax_.y)
        return "is outside the yard (x from " + number(yardMin_.x) + " to " + number(yardMax_.x) + ", z from " +
               number(yardMin_.y) + " to " + number(yardMax_.y) + ")";
    for (const Wall& w : walls_) {
        const bool across =
            p.x + radius > w.min.x && p.x - radius < w.max.x && p.z + radius > w.min.z && p.z - radius < w.max.z;
        // For feet at height 0, a lintel whose underside is at 2.0 is passed over because 2.0 is
        // not below 1.8, and so is a threshold 0.1 high because 0.1 is not above 0.15.
        const bool upright = w.max.y > p.y + kFeet && w.min.y < p.y + kHead;
        if (across && upright) return "is inside wall " + w.name;
    }
    if (nav_) {
        glm::vec3 onMesh;
        if (!nav_->samplePosition(p, reach, onMesh)) {
            // How far it is, to say how much to move it.
            float nearest = -1.0f;
            // The search widens step by step and the first hit gives the distance to report. With
            // nothing within 25, the message leaves the distance out.
            for (float wider : {2.0f, 5.0f, 10.0f, 25.0f})
                if (nav_->samplePosition(p, wider, onMesh)) {
                    nearest = glm::distance(onMesh, p);
                    break;
                }
            return nearest < 0.0f
                       ? "is not near the navigation mesh (at most " + metres(reach) + " m away)"
                       : "is " + metres(nearest) + " m from the navigation mesh (at most " + metres(reach) + ")";
        }
    }
    return {};
}

bool FloorCheck::snap(glm::vec3 p, float reach, glm::vec3& onMesh) const {
    if (!nav_) {
        onMesh = p;
        return true;
    }
    return nav_->samplePosition(p, reach, onMesh);
}

}  // namespace level
