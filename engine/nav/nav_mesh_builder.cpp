/*
 * Turns triangles into one tile of Detour data with Recast. The triangles and solid boxes become
 * columns of voxels, the walkable tops are filtered and shrunk by the agent's radius, and what
 * remains is cut into regions, outlines, polygons and a detail mesh for heights. Each stage reads
 * the result of an earlier one, so their order is fixed, and a failing stage sets `error` and
 * returns false.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace eng {
namespace {

// One deleter for the Recast types, so that every early return below frees the stages built so
// far.
struct Freer {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Freer>;

// Fills each solid box's cells from its bottom to its top. Merged with the spans of its faces, the
// column keeps the top's area and leaves no open gap (and so no floor) beneath it.
void fillSolids(rcContext& ctx, const NavMeshGeometry& g, const rcConfig& cfg, rcHeightfield& hf) {
    for (const NavMeshGeometry::Solid& b : g.solids) {
        // Takes the cells whose centre lies within the box: with cs 0.5 and bmin 0, a box from 1.0
        // to 2.0 covers cells 2 and 3 (centres 1.25 and 1.75). A box that holds no centre gives x0
        // > x1 and fills nothing.
        const int x0 = std::max(0, static_cast<int>(std::ceil((b.min.x - cfg.bmin[0]) / cfg.cs - 0.5f)));
        const int x1 = std::min(cfg.width - 1, static_cast<int>(std::floor((b.max.x - cfg.bmin[0]) / cfg.cs - 0.5f)));
        const int z0 = std::max(0, static_cast<int>(std::ceil((b.min.z - cfg.bmin[2]) / cfg.cs - 0.5f)));
        const int z1 = std::min(cfg.height - 1, static_cast<int>(std::floor((b.max.z - cfg.bmin[2]) / cfg.cs - 0.5f)));
        // Heights in cell units above the grid's bottom, rounded outward below: with ch 0.2, 0.1
        // to 0.75 is 0.5 to 3.75 and fills 0 to 4.
        const float lo = std::max(0.0f, (b.min.y - cfg.bmin[1]) / cfg.ch);
        const float hi = std::min(static_cast<float>(RC_SPAN_MAX_HEIGHT), (b.max.y - cfg.bmin[1]) / cfg.ch);
        if (hi <= lo) continue;
        const auto smin = static_cast<unsigned short>(std::floor(lo));
        const auto smax = static_cast<unsigned short>(std::ceil(hi));
        // Merging spans whose tops are within walkableClimb keeps the higher area id, and the null
        // area is the lowest, so a walkable top survives.
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) rcAddSpan(&ctx, hf, x, z, smin, smax, RC_NULL_AREA, cfg.walkableClimb);
    }
}

}  // namespace

bool buildNavMeshData(const NavMeshGeometry& g, const NavMeshSettings& s, NavMeshData& out, std::string& error) {
    const int nv = static_cast<int>(g.vertices.size());
    const int nt = static_cast<int>(g.indices.size() / 3);
    if (nv == 0 || nt == 0) {
        error = "no static geometry to build from";
        return false;
    }
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = std::max(s.cellSize, 0.01f);
    cfg.ch = std::max(s.cellHeight, 0.01f);
    cfg.walkableSlopeAngle = std::clamp(s.agentMaxSlope, 0.0f, 89.0f);
    // Height and radius round up and climb rounds down, so the mesh does not promise room the
    // agent lacks: with ch 0.3, height 2 becomes 7 cells and climb 0.4 becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells: size 2 with cs 0.3 gives 6 cells a side, so 36.
    const int minCells = static_cast<int>(s.minRegionSize / cfg.cs);
    cfg.minRegionArea = minCells * minCells;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;

    const float* verts = &g.vertices[0].x;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    // Room above the highest surface for the agents standing on it.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The limit is 16,777,216 cells, about 1,228 units a side for a square scene with cs 0.3.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long>(cfg.width) * cfg.height > 4096L * 4096L) {
        error = "the scene is too large for the cell size";
        return false;
    }

    Owned<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return false;
    }
    std::vector<unsigned char> areas(nt, RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, g.indices.data(), nt, areas.data());
    // Comes after the slope test, which would mark these again. They are still rasterised, so they
    // block the space they fill; triangles past the end of `walkable` keep the slope's verdict.
    for (int i = 0; i < nt; ++i)
        if (i < static_cast<int>(g.walkable.size()) && !g.walkable[i]) areas[i] = RC_NULL_AREA;
    if (!rcRasterizeTriangles(&ctx, verts, nv, g.indices.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
        error = "rasterising failed";
        return false;
    }
    // Must precede the filters, which judge a span by the open space above it.
    fillSolids(ctx, g, cfg, *solid);
    // This filter can make a low obstacle walkable again, while the next two take walkability
    // away, so it runs first.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "compacting the height field failed";
        return false;
    }
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        error = "eroding the walkable area failed";
        return false;
    }
    // The floor under each obstacle becomes an area of its own, so its polygons can be closed
    // and opened alone.
    // A box standing on the floor reaches a little below it, for the rounding of the floor's height.
    for (const NavMeshGeometry::Gate& gate : g.gates) {
        const glm::vec3 lo = gate.min - glm::vec3(0.0f, s.agentMaxClimb, 0.0f);
        // Cells already null stay null, so a gate adds no floor. This has to precede the regions,
        // which do not cross from one area id to another and so give the gate its own polygons.
        rcMarkBoxArea(&ctx, &lo.x, &gate.max.x, kNavGateArea, *chf);
    }
    if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "building regions failed";
        return false;
    }
    Owned<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "building contours failed";
        return false;
    }
    Owned<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "building polygons failed";
        return false;
    }
    Owned<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "building the detail mesh failed";
        return false;
    }
    if (pmesh->npolys == 0) {
        error = "no walkable area (floors too small, too steep or too cramped for the agent)";
        return false;
    }
    // Vertex indices are 16 bits wide and 0xffff marks an unused one.
    if (pmesh->nverts >= 0xffff) {
        error = "too many vertices for one tile";
        return false;
    }
    // Gate polygons get the walk flag too, whatever their `blocked` says, so the data starts with
    // every gate open.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] != RC_NULL_AREA ? kNavWalkFlag : 0;

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    // Detour allocates the block, so it has to be released with dtFree.
    if (!dtCreateNavMeshData(&p, &out.data, &out.size)) {
        error = "creating the navigation data failed";
        return false;
    }
    out.polygons = pmesh->npolys;
    return true;
}

}  // namespace eng
