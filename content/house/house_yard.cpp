// The yard: the ground everyone walks on, grass out to the fog, a picket fence with a gate, the
// garden path to the front door, trees beyond the fence, the gravel drive the sausage van stands on,
// and the garden shed at the back.
#include <cmath>
#include <string>
#include <vector>

#include "content/house/house_data.h"
#include "content/house/house_kit.h"
#include "content/house/house_steps.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"

namespace house {
namespace {

using eng::MeshBuilder;
using eng::ProceduralTexture;

constexpr glm::vec4 kPicket{0.96f, 0.95f, 0.90f, 1.0f};

// A picket fence from a to b (on the ground), with colliders that keep everyone inside.
void fence(eng::Scene& s, eng::GameObject& colliders, MeshBatch& b, glm::vec2 from, glm::vec2 to, int& n) {
    const glm::vec2 d = to - from;
    const float len = glm::length(d);
    if (len < 0.01f) return;
    const glm::vec2 dir = d / len;
    const float yaw = glm::degrees(std::atan2(-dir.y, dir.x));  // turns local +X onto the run
    const glm::vec2 mid = (from + to) * 0.5f;
    for (float y : {0.35f, 0.8f})
        b.add(ProceduralTexture::None, MeshBuilder::box({len, 0.08f, 0.04f}), place({mid.x, y, mid.y}, {0, yaw, 0}),
              kPicket);
    const int pickets = static_cast<int>(len / 0.3f);
    for (int i = 0; i <= pickets; ++i) {
        const glm::vec2 p = from + dir * (len * i / std::max(pickets, 1));
        const bool post = i % 8 == 0 || i == pickets;
        b.add(ProceduralTexture::None,
              MeshBuilder::box(post ? glm::vec3(0.12f, 1.2f, 0.12f) : glm::vec3(0.09f, 1.0f, 0.03f)),
              place({p.x, post ? 0.6f : 0.5f, p.y}, {0, yaw, 0}), kPicket);
    }
    auto& c = solidBox(s, colliders, "Fence" + std::to_string(n++), {mid.x, 0.6f, mid.y}, {len, 1.2f, 0.2f});
    c.transform().setLocalEulerAngles({0, yaw, 0});
}

void tree(MeshBatch& b, glm::vec3 at, float size, int kind) {
    const glm::vec4 bark{0.45f, 0.32f, 0.22f, 1.0f};
    b.add(ProceduralTexture::None, MeshBuilder::cylinder(0.18f * size, 2.0f * size, 8),
          place(at + glm::vec3(0, size, 0)), bark);
    const glm::vec4 leaves = kind % 3 == 0   ? glm::vec4(0.26f, 0.52f, 0.24f, 1)
                             : kind % 3 == 1 ? glm::vec4(0.33f, 0.60f, 0.27f, 1)
                                             : glm::vec4(0.22f, 0.45f, 0.28f, 1);
    if (kind % 2) {
        for (int i = 0; i < 3; ++i)
            b.add(ProceduralTexture::None, MeshBuilder::cone((1.5f - 0.35f * i) * size, 1.6f * size, 10),
                  place(at + glm::vec3(0, (2.2f + 1.0f * i) * size, 0)), leaves);
    } else {
        b.add(ProceduralTexture::None, MeshBuilder::sphere(1.3f * size, 10, 8),
              place(at + glm::vec3(0, 2.8f * size, 0)), leaves);
        b.add(ProceduralTexture::None, MeshBuilder::sphere(0.9f * size, 10, 8),
              place(at + glm::vec3(0.7f * size, 3.4f * size, 0.3f * size)), leaves * glm::vec4(1.1f, 1.1f, 1.1f, 1));
    }
}

// The garden shed at the back of the yard: plank walls, a door facing the house, a pitched roof.
// Solid, so people walk round it.
void shed(eng::Scene& s, eng::GameObject& colliders, MeshBatch& b, glm::vec3 at) {
    const glm::vec3 size{kShedSize.x, 2.3f, kShedSize.y};
    const glm::vec4 planks{0.55f, 0.40f, 0.27f, 1};
    const glm::vec4 trim{0.93f, 0.90f, 0.82f, 1};
    b.box(ProceduralTexture::Wood, at + glm::vec3(0, size.y * 0.5f, 0), size, planks);
    // The door and its frame on the side facing the house (+Z), and a small window beside it.
    const float front = at.z + size.z * 0.5f;
    b.box(ProceduralTexture::None, {at.x - 0.3f, 1.0f, front + 0.02f}, {1.0f, 2.0f, 0.06f}, trim);
    b.box(ProceduralTexture::Wood, {at.x - 0.3f, 0.97f, front + 0.05f}, {0.86f, 1.88f, 0.06f},
          {0.36f, 0.22f, 0.14f, 1});
    b.box(ProceduralTexture::None, {at.x + 0.95f, 1.45f, front + 0.02f}, {0.7f, 0.55f, 0.06f}, trim);
    b.box(ProceduralTexture::None, {at.x + 0.95f, 1.45f, front + 0.05f}, {0.56f, 0.42f, 0.04f},
          {0.32f, 0.45f, 0.55f, 1});
    // Two roof boards meeting over the middle, running front to back.
    const float pitch = 28.0f;
    const float half = size.x * 0.5f + 0.25f;
    const float board = half / std::cos(glm::radians(pitch));
    for (float side : {-1.0f, 1.0f})
        b.add(ProceduralTexture::None, MeshBuilder::box({board, 0.1f, size.z + 0.4f}),
              place({at.x + side * half * 0.5f, size.y + std::tan(glm::radians(pitch)) * half * 0.5f, at.z},
                    {0, 0, -side * pitch}),
              {0.30f, 0.32f, 0.36f, 1});
    solidBox(s, colliders, "Shed", at + glm::vec3(0, size.y * 0.5f, 0), size);
}

// A path's plane, laid from one end to the other.
void path(MeshBatch& b, const YardPath& p) {
    const glm::vec2 d = p.to - p.from, mid = (p.from + p.to) * 0.5f;
    const float yaw = glm::degrees(std::atan2(d.x, d.y));  // turns the plane's local Z onto the run
    if (p.surface == PathSurface::Stone)
        b.add(ProceduralTexture::Tiles, MeshBuilder::plane(p.width, glm::length(d)),
              place({mid.x, 0.012f, mid.y}, {0, yaw, 0}), {0.78f, 0.74f, 0.68f, 1}, 0.6f);
    else
        b.add(ProceduralTexture::None, MeshBuilder::plane(p.width, glm::length(d)),
              place({mid.x, 0.01f, mid.y}, {0, yaw, 0}), {0.62f, 0.58f, 0.52f, 1});
}

}  // namespace

void buildYard(eng::Scene& s) {
    const YardPlan& plan = houseData().yard;
    const Area& fenced = plan.fence;
    auto& yard = s.create("Yard");
    // The ground: one walkable slab under the house and the fenced yard.
    solidBox(s, yard, "Ground", {0.5f * (fenced.min.x + fenced.max.x), -0.5f, 0.5f * (fenced.min.y + fenced.max.y)},
             {fenced.max.x - fenced.min.x + 2.0f, 1.0f, fenced.max.y - fenced.min.y + 2.0f});
    MeshBatch b;
    b.add(ProceduralTexture::Grass, MeshBuilder::plane(420.0f, 420.0f, 16), place({0, 0, 0}), {0.74f, 0.84f, 0.66f, 1},
          0.5f);
    // The paths of stone tiles and gravel.
    for (const YardPath& p : plan.paths) path(b, p);
    // Flower beds along the front of the house.
    for (glm::vec2 bed : plan.flowerBeds) {
        b.box(ProceduralTexture::None, {bed.x, 0.06f, bed.y}, {kFlowerBedSize.x, 0.12f, kFlowerBedSize.y},
              {0.40f, 0.28f, 0.20f, 1});
        for (int i = 0; i < 6; ++i)
            b.add(ProceduralTexture::None, MeshBuilder::sphere(0.2f, 8, 6),
                  place({bed.x - 1.4f + i * 0.56f, 0.25f, bed.y}),
                  i % 2 ? glm::vec4(0.95f, 0.45f, 0.55f, 1) : glm::vec4(0.98f, 0.85f, 0.3f, 1));
    }

    auto& fences = s.create("Fence", &yard);
    fences.addComponent<eng::NavMeshModifier>().mode = eng::NavMeshModifier::Mode::Obstacle;
    int n = 0;
    const float west = fenced.min.x, east = fenced.max.x, north = fenced.min.y, south = fenced.max.y;
    const float gateWest = plan.gateCenter - plan.gateWidth * 0.5f, gateEast = plan.gateCenter + plan.gateWidth * 0.5f;
    fence(s, fences, b, {west, south}, {gateWest, south}, n);
    fence(s, fences, b, {gateEast, south}, {east, south}, n);
    fence(s, fences, b, {east, south}, {east, north}, n);
    fence(s, fences, b, {east, north}, {west, north}, n);
    fence(s, fences, b, {west, north}, {west, south}, n);
    // The gate stands closed across the opening: players stay in the yard.
    fence(s, fences, b, {gateWest, south + 0.05f}, {gateEast, south + 0.05f}, n);

    // Woods beyond the fence, and a few trees inside it that stand in the way.
    std::vector<glm::vec3> trees;
    for (int i = 0; i < plan.woodsCount; ++i) {
        const float a = 6.2832f * i / static_cast<float>(plan.woodsCount);
        const float r = plan.woodsRadius + plan.woodsWobble * std::sin(i * 2.3f);
        trees.push_back({r * std::cos(a), 0.0f, r * std::sin(a)});
    }
    int kind = 0;
    for (const glm::vec3& t : trees) {
        tree(b, t, 1.3f + 0.25f * (kind % 3), kind);
        ++kind;
    }
    for (const glm::vec3& t : plan.trees) {
        tree(b, t, 1.2f + 0.2f * (kind % 3), kind);
        solidBox(s, fences, "Tree" + std::to_string(kind++), t + glm::vec3(0, 1.5f, 0), {0.7f, 3.0f, 0.7f});
    }
    shed(s, fences, b, plan.shed);
    b.emit(s, yard, "Yard");
}

}  // namespace house
