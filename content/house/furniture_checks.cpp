#include "content/house/furniture_checks.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "engine/physics/box_collider.h"

namespace house {
namespace {

// Pieces stand back against the walls and boxes touch them; only a deeper overlap is a fault.
constexpr float kTouching = 0.02f;
// How near the walk must end to a usable thing for the player to use it.
constexpr float kUseReach = 2.5f;

// An oriented box in the world.
struct Box {
    glm::vec3 centre;
    glm::vec3 axis[3];
    glm::vec3 half;
};

Box worldBox(const eng::BoxCollider& c) {
    const glm::mat4 m = c.gameObject().transform().localToWorld();
    Box b;
    b.centre = glm::vec3(m * glm::vec4(c.center.get(), 1.0f));
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 column(m[i]);
        const float length = glm::length(column);
        b.axis[i] = length > 0.0f ? column / length : glm::vec3(0.0f);
        b.half[i] = c.size.get()[i] * 0.5f * length;
    }
    return b;
}

Box worldBox(const FurniturePiece& p, const TriggerBox& t) {
    const double a = glm::radians(p.yaw);
    Box b;
    b.centre = p.toWorld(t.centre);
    b.axis[0] = glm::vec3(std::cos(a), 0.0, -std::sin(a));
    b.axis[1] = glm::vec3(0.0f, 1.0f, 0.0f);
    b.axis[2] = glm::vec3(std::sin(a), 0.0, std::cos(a));
    b.half = glm::vec3(t.size * 0.5);
    return b;
}

float radiusAlong(const Box& b, glm::vec3 axis) {
    float r = 0.0f;
    for (int i = 0; i < 3; ++i) r += b.half[i] * std::abs(glm::dot(b.axis[i], axis));
    return r;
}

// True when the boxes overlap by more than `margin` along every separating axis.
bool overlapDeeperThan(const Box& a, const Box& b, float margin) {
    std::vector<glm::vec3> axes;
    for (int i = 0; i < 3; ++i) axes.push_back(a.axis[i]), axes.push_back(b.axis[i]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 c = glm::cross(a.axis[i], b.axis[j]);
            if (glm::length(c) > 1e-4f) axes.push_back(glm::normalize(c));
        }
    const glm::vec3 d = b.centre - a.centre;
    for (const glm::vec3& axis : axes)
        if (std::abs(glm::dot(d, axis)) > radiusAlong(a, axis) + radiusAlong(b, axis) - margin) return false;
    return true;
}

struct Wall {
    std::string name;
    Box box;
};

// The solid boxes under `path` of `scene`, each named `prefix` + its object's name. A wall, a fence
// is built in pieces numbered after its name: the number is left out.
void solidsUnder(const eng::Scene& scene, const char* path, const std::string& prefix, std::vector<Wall>& out) {
    const eng::GameObject* root = scene.findPath(path);
    if (!root) return;
    std::vector<eng::BoxCollider*> boxes;
    root->getComponentsInChildren(boxes, true);
    for (const eng::BoxCollider* c : boxes) {
        if (c->isTrigger) continue;
        std::string name = c->gameObject().name();
        while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
        out.push_back({prefix + (name.empty() ? c->gameObject().name() : name), worldBox(*c)});
    }
}

const Wall* wallThrough(const std::vector<Wall>& walls, const Box& box) {
    for (const Wall& w : walls)
        if (overlapDeeperThan(w.box, box, kTouching)) return &w;
    return nullptr;
}

std::string fault(const FurniturePiece& p, const std::string& what) {
    return "furniture.json: furniture " + p.name + ": " + what;
}

// Where the floor under a box lies, for a walk to end in it: its middle, at the floor.
bool endsInside(const Box& box, glm::vec3 end) {
    const glm::vec3 d = end - box.centre;
    return std::abs(glm::dot(d, box.axis[0])) <= box.half.x && std::abs(glm::dot(d, box.axis[2])) <= box.half.z;
}

}  // namespace

std::string checkFurnitureAgainstWalls(const FurnitureTable& table, const eng::GameObject& built,
                                       const eng::Scene& house, const eng::Scene& yard) {
    std::vector<Wall> walls;
    solidsUnder(house, "House/Walls", "wall ", walls);
    // The yard's ground is what the pieces stand on; its fence, trees and shed are in the way.
    std::vector<Wall> solids = walls;
    solidsUnder(yard, "Yard/Fence", "the yard's ", solids);
    for (const FurniturePiece& p : table.pieces) {
        if (const eng::GameObject* go = built.find(p.name)) {
            std::vector<eng::BoxCollider*> boxes;
            go->getComponentsInChildren(boxes, true);
            for (const eng::BoxCollider* c : boxes)
                if (!c->isTrigger)
                    if (const Wall* w = wallThrough(solids, worldBox(*c))) return fault(p, "stands inside " + w->name);
        }
        if (p.spot)
            if (const Wall* w = wallThrough(walls, worldBox(p, p.spot->trigger)))
                return fault(p, "trigger box reaches through " + w->name);
        if (p.usable)
            if (const Wall* w = wallThrough(walls, worldBox(p, p.usable->trigger)))
                return fault(p, std::string("the ") + usableName(p.usable->kind) + "'s box reaches through " + w->name);
    }
    return "";
}

std::string checkFurnitureReach(const FurnitureTable& table, const eng::NavMesh& mesh, glm::vec3 from) {
    for (const FurniturePiece& p : table.pieces) {
        if (p.spot) {
            const Box box = worldBox(p, p.spot->trigger);
            const std::vector<glm::vec3> way = mesh.findPath(from, {box.centre.x, 0.0f, box.centre.z});
            if (way.empty() || !endsInside(box, way.back()))
                return fault(
                    p, std::string("no walk reaches the trigger box of the spot \"") + spotName(p.spot->kind) + "\"");
        }
        if (p.usable) {
            const glm::vec3 at = p.toWorld(p.usable->at);
            const std::vector<glm::vec3> way = mesh.findPath(from, {at.x, 0.0f, at.z});
            if (way.empty() || glm::length(glm::vec2(way.back().x - at.x, way.back().z - at.z)) > kUseReach)
                return fault(p, std::string("no walk comes within reach of the ") + usableName(p.usable->kind));
        }
    }
    return "";
}

}  // namespace house
