#pragma once
// NavMesh: a built navigation mesh and the queries on it. Built from the scene's static
// geometry while the scene loads:
//
//   recipe.step("navigation", [](eng::Scene& s) { eng::NavMesh::buildFromScene(s, settings); });
//
// The mesh belongs to that scene: agents use it once the scene is the current one, and it goes
// when another scene replaces it.
#include <cstddef>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/nav/nav_mesh_settings.h"
#include "engine/scene/handle.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace eng {

class NavMeshObstacle;
class Scene;

// World-space triangles to build from; `walkable[i]` false makes triangle i an obstacle only.
struct NavMeshGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    std::vector<bool> walkable;  // one per triangle
    // World bounds of solid boxes: their insides are filled, so the floor under a table-sized box
    // taller than an agent is not taken for walkable space between its bottom and its top.
    struct Solid {
        glm::vec3 min, max;
    };
    std::vector<Solid> solids;
    // World bounds of the floor each NavMeshObstacle can close, cut into polygons of its own.
    struct Gate {
        glm::vec3 min, max;
        std::shared_ptr<LifeToken> owner;  // the obstacle's, to find its gate again
        bool blocked = false;              // closed from the start
    };
    std::vector<Gate> gates;
    void add(const std::vector<glm::vec3>& verts, const std::vector<int>& idx, bool isWalkable);
    void addSolid(const std::vector<glm::vec3>& verts);
};

// Where build() looks for a finished build of the same geometry and settings before voxelising
// them, after the builds made earlier in this process: a build shipped with the program, then a
// file kept by an earlier run (written with each build made here). Both hold the same bytes, a
// kept build as that file has it, and each is used only when it was made from exactly this
// geometry with these settings; anything else is passed over.
struct NavMeshStore {
    std::span<const unsigned char> shipped;
    std::string file;
};

// Where the builds of this process came from.
struct NavMeshBuildCounts {
    size_t copied = 0;     // a build made earlier in this process
    size_t shipped = 0;    // the build shipped with the program
    size_t kept = 0;       // the file kept by an earlier run
    size_t voxelised = 0;  // made from the geometry
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds from triangles; nullptr (with the reason in `error`) when nothing walkable results.
    // Geometry and settings equal to those of a recent build in this process reuse its result;
    // else those of `store` are tried, in its order.
    static std::shared_ptr<NavMesh> build(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                          std::string* error = nullptr, const NavMeshStore& store = {});
    // The static solid colliders of the scene's objects active in the hierarchy (see
    // NavMeshModifier), as triangles.
    static NavMeshGeometry collect(const Scene& scene);
    // Builds the scene's mesh and hands it to the navigation service for that scene (at once
    // when the scene is already the current one), reusing an earlier build as build() does.
    // Logs and returns false when it fails.
    static bool buildFromScene(Scene& scene, const NavMeshSettings& settings = {}, const NavMeshStore& store = {});
    static NavMeshBuildCounts buildCounts();
    // Lets go of the results this process keeps for reuse.
    static void forgetBuilds();
    // The mesh agents walk on now, or nullptr.
    static NavMesh* current();
    // The mesh built for `scene`, or nullptr: the one to check a scene's places against while it
    // is built, when current() is still the previous scene's.
    static NavMesh* of(const Scene& scene);

    // The path's corner points from `from` to `to` (both ends included), each snapped onto the
    // mesh. When `to` cannot be reached the path ends at the reachable point nearest to it.
    // Empty when `from` is not near the mesh.
    std::vector<glm::vec3> findPath(glm::vec3 from, glm::vec3 to) const;
    // The nearest point on the mesh within `maxDistance` (horizontally; a little more vertically).
    bool samplePosition(glm::vec3 point, float maxDistance, glm::vec3& onMesh) const;

    // Closes or opens the floor of `obstacle` (NavMeshObstacle does this as it is switched on and
    // off); false when this mesh was not built with it.
    bool setBlocked(const NavMeshObstacle& obstacle, bool blocked);
    bool isBlocked(const NavMeshObstacle& obstacle) const;
    // Polygons cut for `obstacle`'s floor (0 when it was not built with this mesh).
    int gatePolygonCount(const NavMeshObstacle& obstacle) const;

    const NavMeshSettings& settings() const { return settings_; }
    int polygonCount() const { return polygons_; }
    dtNavMesh* detour() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }
    const dtQueryFilter& filter() const { return *filter_; }

private:
    NavMesh() = default;
    NavMeshSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    int polygons_ = 0;
    struct GateState {
        std::shared_ptr<LifeToken> owner;
        std::vector<unsigned long long> polys;  // dtPolyRef
        bool blocked = false;
    };
    std::vector<GateState> gates_;
    void findGatePolygons(const NavMeshGeometry& geometry);
    bool setBlocked(const LifeToken& owner, bool blocked);
    const GateState* gate(const NavMeshObstacle& obstacle) const;
};

}  // namespace eng
