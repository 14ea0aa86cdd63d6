#pragma once
// The house-sized scene the physics and navigation benchmarks share: a 30 × 20 m house of twelve
// rooms with doors between them and four pieces of furniture in each.
#include <glm/glm.hpp>
#include <random>

#include "engine/physics/box_collider.h"
#include "engine/scene/scene.h"

namespace bench {

// A 30 × 20 house: outer walls, a 4 × 3 grid of rooms with door gaps, furniture in each room.
inline void buildHouse(eng::Scene& s, bool withRoof) {
    auto box = [&](const char* name, glm::vec3 c, glm::vec3 size) {
        auto& go = s.create(name);
        go.transform().setPosition(c);
        go.addComponent<eng::BoxCollider>().size = size;
    };
    box("Floor", {15, -0.25f, 10}, {32, 0.5f, 22});
    if (withRoof) box("Roof", {15, 3.25f, 10}, {32, 0.5f, 22});
    for (float x : {0.0f, 30.0f}) box("OuterWall", {x, 1.5f, 10}, {0.3f, 3, 20});
    for (float z : {0.0f, 20.0f}) box("OuterWall", {15, 1.5f, z}, {30, 3, 0.3f});
    // Walls between rooms, each broken by a 1.2 m door in its middle.
    for (int i = 1; i < 4; ++i) {
        const float x = i * 7.5f;
        for (int r = 0; r < 3; ++r) {
            const float z0 = r * 20.0f / 3, z1 = (r + 1) * 20.0f / 3, mid = (z0 + z1) / 2;
            box("Wall", {x, 1.5f, (z0 + mid - 0.6f) / 2}, {0.2f, 3, mid - 0.6f - z0});
            box("Wall", {x, 1.5f, (mid + 0.6f + z1) / 2}, {0.2f, 3, z1 - mid - 0.6f});
        }
    }
    for (int j = 1; j < 3; ++j) {
        const float z = j * 20.0f / 3;
        for (int c = 0; c < 4; ++c) {
            const float x0 = c * 7.5f, x1 = x0 + 7.5f, mid = (x0 + x1) / 2;
            box("Wall", {(x0 + mid - 0.6f) / 2, 1.5f, z}, {mid - 0.6f - x0, 3, 0.2f});
            box("Wall", {(mid + 0.6f + x1) / 2, 1.5f, z}, {x1 - mid - 0.6f, 3, 0.2f});
        }
    }
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 4; ++k) {  // bed, table, cupboard, box
                glm::vec3 size(0.6f + u(rng) * 1.4f, 0.4f + u(rng) * 1.6f, 0.6f + u(rng) * 1.4f);
                glm::vec3 at(c * 7.5f + 1.5f + u(rng) * 4.5f, size.y / 2, r * 20.0f / 3 + 1.2f + u(rng) * 4.2f);
                box("Furniture", at, size);
            }
}

}  // namespace bench
