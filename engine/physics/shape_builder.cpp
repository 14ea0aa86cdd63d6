/*
 * Picks a builder by the kind of collider and returns a Bullet shape with the world scale already
 * worked into its dimensions. Boxes, spheres and capsules take the scale without its sign and are
 * kept from shrinking to zero size. Meshes take the signed scale and also hand their triangle data
 * to the caller's store, which must outlive the shape.
 */
#include "engine/physics/shape_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/triangle_mesh.h"

namespace eng {
namespace {

// Half extents have a floor of 0.001, so a size of (2, 4, 0) at scale 1 gives (1, 2, 0.001).
std::unique_ptr<btCollisionShape> boxShape(const ColliderShape& d, glm::vec3 s) {
    const glm::vec3 half = glm::max(glm::abs(d.size) * s * 0.5f, glm::vec3(1e-3f));
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Keep the rounding margin small against thin walls; the box stays its full size.
    box->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return box;
}

std::unique_ptr<btCollisionShape> sphereShape(const ColliderShape& d, glm::vec3 s) {
    const float r = std::max(std::abs(d.radius) * std::max(s.x, std::max(s.y, s.z)), 1e-3f);
    return std::make_unique<btSphereShape>(r);
}

// The height includes both caps, so the cylinder is what remains after two radii. With axis 1,
// radius 0.5, height 2 and scale (1, 2, 3), the radius is 1.5 and the cylinder 2 * 2 - 3 = 1. A
// height below two radii leaves a sphere.
std::unique_ptr<btCollisionShape> capsuleShape(const ColliderShape& d, glm::vec3 s) {
    const int axis = std::clamp(d.axis, 0, 2);
    const float along = s[axis];
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::max(std::abs(d.radius) * across, 1e-3f);
    const float cyl = std::max(std::abs(d.height) * along - 2.0f * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
    return std::make_unique<btCapsuleShape>(r, cyl);
}

// Triangles are scaled into the mesh (a signed scale mirrors it); out-of-range indices are skipped.
std::unique_ptr<btCollisionShape> meshShape(const ColliderShape& d, glm::vec3 scale,
                                            std::vector<std::unique_ptr<btStridingMeshInterface>>& meshStore) {
    if (!d.mesh || d.mesh->indices.size() < 3) return nullptr;
    auto tm = std::make_unique<btTriangleMesh>(true, false);
    const auto& v = d.mesh->vertices;
    const auto& ix = d.mesh->indices;
    // One or two indices left over at the end form no triangle and are ignored.
    for (size_t i = 0; i + 2 < ix.size(); i += 3) {
        if (ix[i] >= v.size() || ix[i + 1] >= v.size() || ix[i + 2] >= v.size()) continue;
        const glm::vec3 a = v[ix[i]] * scale, b = v[ix[i + 1]] * scale, c = v[ix[i + 2]] * scale;
        tm->addTriangle(btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z), btVector3(c.x, c.y, c.z), false);
    }
    if (tm->getNumTriangles() == 0) return nullptr;
    auto shape = std::make_unique<btBvhTriangleMeshShape>(tm.get(), true);
    // The shape keeps a plain pointer to the triangles; moving the owner into the store does not
    // change their address.
    meshStore.push_back(std::move(tm));
    return shape;
}

}  // namespace

std::unique_ptr<btCollisionShape> buildShape(const ColliderShape& d, glm::vec3 scale,
                                             std::vector<std::unique_ptr<btStridingMeshInterface>>& meshStore) {
    const glm::vec3 s = glm::abs(scale);
    switch (d.kind) {
        case ColliderShape::Kind::Box:
            return boxShape(d, s);
        case ColliderShape::Kind::Sphere:
            return sphereShape(d, s);
        case ColliderShape::Kind::Capsule:
            return capsuleShape(d, s);
        case ColliderShape::Kind::Mesh:
            return meshShape(d, scale, meshStore);
    }
    return nullptr;
}

}  // namespace eng
