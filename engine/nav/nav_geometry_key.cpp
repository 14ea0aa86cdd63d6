#include "engine/nav/nav_geometry_key.h"

#include <DetourNavMesh.h>

#include <cstdint>
#include <cstring>

#include "engine/nav/nav_mesh_builder.h"

namespace eng {
namespace {

class KeyWriter {
public:
    std::vector<unsigned char> bytes;

    void u32(uint32_t v) { raw(&v, sizeof v); }
    // A count is 64 bits wide whatever the width of size_t (4 bytes on the web).
    void count(size_t n) {
        const uint64_t v = n;
        raw(&v, sizeof v);
    }
    void f32(float v) { raw(&v, sizeof v); }
    void vec3(const glm::vec3& v) {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }

private:
    void raw(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
};

}  // namespace

std::vector<unsigned char> navGeometryKey(const NavMeshGeometry& g, const NavMeshSettings& s) {
    static_assert(sizeof(float) == 4 && sizeof(int) == 4, "the key's layout assumes 32-bit floats and ints");
    KeyWriter k;
    // What the data is laid out for and how it was made, so a file from another build of the game
    // is not taken for this one's.
    k.u32(kNavBuilderRevision);
    k.u32(DT_NAVMESH_VERSION);
    k.u32(uint32_t(sizeof(dtPolyRef)));
    k.u32(uint32_t(sizeof(dtPoly)));
    k.u32(uint32_t(sizeof(dtMeshHeader)));
    for (float f :
         {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight, s.minRegionSize})
        k.f32(f);
    k.count(g.vertices.size());
    for (const glm::vec3& v : g.vertices) k.vec3(v);
    k.count(g.indices.size());
    for (int i : g.indices) k.u32(static_cast<uint32_t>(i));
    k.count(g.walkable.size());
    for (bool w : g.walkable) k.bytes.push_back(w ? 1 : 0);
    k.count(g.solids.size());
    for (const auto& b : g.solids) {
        k.vec3(b.min);
        k.vec3(b.max);
    }
    k.count(g.gates.size());
    for (const auto& gate : g.gates) {  // where they are; whether closed is set on each mesh
        k.vec3(gate.min);
        k.vec3(gate.max);
    }
    return std::move(k.bytes);
}

}  // namespace eng
