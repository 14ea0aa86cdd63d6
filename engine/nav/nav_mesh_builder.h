#pragma once
// The voxel pipeline that turns triangles into Detour navigation mesh data (one tile).
#include <string>

#include "engine/nav/nav_mesh.h"

namespace eng {

// Polygon flags: what the query filters let agents walk on. A closed obstacle's polygons have none.
inline constexpr unsigned short kNavWalkFlag = 1;
// The area of the polygons under a NavMeshObstacle (other walkable floor is RC_WALKABLE_AREA, 63).
inline constexpr unsigned char kNavGateArea = 2;

// Part of what a kept build is known by: raise it whenever a change here or in
// nav_mesh_builder.cpp gives other data from the same geometry, so builds kept in files by an
// earlier version are made again.
inline constexpr unsigned kNavBuilderRevision = 1;

struct NavMeshData {
    unsigned char* data = nullptr;  // allocated by Detour; handed to dtNavMesh, which frees it
    int size = 0;
    int polygons = 0;
};

// false with the reason in `error` when the geometry gives no walkable area.
bool buildNavMeshData(const NavMeshGeometry& geometry, const NavMeshSettings& settings, NavMeshData& out,
                      std::string& error);

}  // namespace eng
