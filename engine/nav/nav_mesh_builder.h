#pragma once
// The voxel pipeline that turns triangles into Detour navigation mesh data (one tile).
#include <string>

#include "engine/nav/nav_mesh.h"

namespace eng {

struct NavMeshData {
    unsigned char* data = nullptr;  // allocated by Detour; handed to dtNavMesh, which frees it
    int size = 0;
    int polygons = 0;
};

// false with the reason in `error` when the geometry gives no walkable area.
bool buildNavMeshData(const NavMeshGeometry& geometry, const NavMeshSettings& settings, NavMeshData& out,
                      std::string& error);

}  // namespace eng
