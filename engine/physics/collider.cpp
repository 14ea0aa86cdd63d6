/*
 * Turns a collider's description into world-space triangles and tells the physics world when a
 * collider comes or goes. appendTriangles takes one snapshot from shape(), builds a local mesh
 * with appendBox, appendBall or a copy of the mesh's own triangles, then transforms it and adds it
 * to the caller's lists, so several colliders can share one pair of lists. The enable and disable
 * hooks look the world up on each call and do nothing when there is none.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/triangle_mesh.h"
#include "engine/scene/game_object.h"

namespace eng {
namespace {

// A latitude-longitude ball of radius r around c, stretched along `axis` by `halfCyl` on each
// side of the equator (a capsule; 0 gives a sphere). Local space.
void appendBall(std::vector<glm::vec3>& v, std::vector<int>& ix, glm::vec3 c, float r, int axis, float halfCyl) {
    constexpr int kRings = 6, kSegments = 10;
    const int base = static_cast<int>(v.size());
    // Cyclic order keeps (axis, a0, a1) right-handed, so the triangles below face outward for each
    // axis; axis 1 gives a0 = 2 and a1 = 0.
    const int a0 = (axis + 1) % 3, a1 = (axis + 2) % 3;
    // Rings from one pole to the other; the equator ring is doubled to open the cylinder.
    std::vector<std::pair<float, float>> rings;  // (offset along axis, ring radius)
    // With kRings = 6, i = 3 passes both tests and is pushed twice, which makes 8 rings. The quads
    // between the two copies are the cylinder wall; for a sphere they have no height.
    for (int i = 0; i <= kRings; ++i) {
        float phi = static_cast<float>(M_PI) * i / kRings;  // 0 at +axis
        float along = r * std::cos(phi), rad = r * std::sin(phi);
        if (i <= kRings / 2) rings.push_back({along + halfCyl, rad});
        if (i >= kRings / 2) rings.push_back({along - halfCyl, rad});
    }
    for (auto [along, rad] : rings)
        for (int s = 0; s < kSegments; ++s) {
            float th = 2.0f * static_cast<float>(M_PI) * s / kSegments;
            glm::vec3 p = c;
            p[axis] += along;
            p[a0] += rad * std::cos(th);
            p[a1] += rad * std::sin(th);
            v.push_back(p);
        }
    const int nr = static_cast<int>(rings.size());
    for (int i = 0; i + 1 < nr; ++i)
        for (int s = 0; s < kSegments; ++s) {
            int s1 = (s + 1) % kSegments;
            int p00 = base + i * kSegments + s, p01 = base + i * kSegments + s1;
            int p10 = base + (i + 1) * kSegments + s, p11 = base + (i + 1) * kSegments + s1;
            ix.insert(ix.end(), {p00, p10, p11, p00, p11, p01});
        }
}

void appendBox(std::vector<glm::vec3>& v, std::vector<int>& ix, glm::vec3 c, glm::vec3 half) {
    const int base = static_cast<int>(v.size());
    // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 lies at +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        v.push_back(c + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z));
    // Counter-clockwise seen from outside.
    static const int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                     {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    for (auto& f : faces) ix.insert(ix.end(), {base + f[0], base + f[1], base + f[2]});
}

}  // namespace

void Collider::appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    const ColliderShape d = shape();
    std::vector<glm::vec3> local;
    std::vector<int> ix;
    switch (d.kind) {
        case ColliderShape::Kind::Box:
            // A negative extent would mirror the corners and turn the faces inward, hence the abs.
            appendBox(local, ix, d.center, glm::abs(d.size) * 0.5f);
            break;
        case ColliderShape::Kind::Sphere:
            appendBall(local, ix, d.center, std::abs(d.radius), 1, 0.0f);
            break;
        case ColliderShape::Kind::Capsule: {
            float r = std::abs(d.radius);
            // Half the height less one cap: height 2 and radius 0.5 give 0.5. A height below the
            // diameter gives 0, a plain ball.
            appendBall(local, ix, d.center, r, std::clamp(d.axis, 0, 2), std::max(std::abs(d.height) * 0.5f - r, 0.0f));
            break;
        }
        case ColliderShape::Kind::Mesh:
            if (d.mesh) {
                local = d.mesh->vertices;
                for (size_t i = 0; i + 2 < d.mesh->indices.size(); i += 3) {
                    uint32_t a = d.mesh->indices[i], b = d.mesh->indices[i + 1], c = d.mesh->indices[i + 2];
                    // A triangle with an index past the vertices is dropped alone; the others are
                    // kept.
                    if (a < local.size() && b < local.size() && c < local.size())
                        ix.insert(ix.end(), {int(a), int(b), int(c)});
                }
            }
            break;
    }
    const glm::mat4 m = transform().localToWorld();
    // Read before the vertices are added: with 8 already in the list, local index 3 becomes 11.
    const int base = static_cast<int>(vertices.size());
    for (auto& p : local) vertices.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
    for (int i : ix) indices.push_back(base + i);
}

glm::vec3 Collider::worldCenter() const { return transform().transformPoint(shape().center); }

void Collider::onEnable() {
    if (auto* w = PhysicsWorld::find()) w->componentEnabled(*this);
}

void Collider::onDisable() {
    if (auto* w = PhysicsWorld::find()) w->componentDisabled(*this);
}

}  // namespace eng
