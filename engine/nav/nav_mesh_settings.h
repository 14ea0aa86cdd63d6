#pragma once
// How a navigation mesh is built: the size of the agents that walk it and the voxel grid.
// Lengths in world units, angles in degrees.
namespace eng {

struct NavMeshSettings {
    float agentRadius = 0.5f;    // the mesh keeps this far from walls
    float agentHeight = 2.0f;    // headroom needed under ceilings and tables
    float agentMaxClimb = 0.3f;  // tallest step walked up
    float agentMaxSlope = 45.0f;
    float cellSize = 0.15f;  // horizontal voxel size; smaller is finer and slower
    float cellHeight = 0.1f;
    float minRegionSize = 2.0f;  // smaller islands (tops of furniture) are dropped, units across
};

}  // namespace eng
