#pragma once
// The key a navigation mesh build is kept under: everything the build reads (the builder's and
// Detour's data versions, the settings, the geometry), laid out the same on every target the game
// builds for, so a mesh baked by one build of the game is found by another. Fixed-width counts,
// fields written one by one (no struct padding), little-endian as every target is.
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace eng {

std::vector<unsigned char> navGeometryKey(const NavMeshGeometry& geometry, const NavMeshSettings& settings);

}  // namespace eng
