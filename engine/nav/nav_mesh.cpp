/*
 * Turns a scene's static colliders into a loaded Detour mesh and answers path and nearest-point
 * queries on it. Geometry is collected from the object tree and turned into a byte key, and that
 * key is looked up in a process-wide cache, then the shipped build, then a file, before anything
 * is voxelised. Whichever source wins yields one raw data block, which the cache copies before
 * Detour loads and takes over the original. Obstacle floors are then matched to polygons, so that
 * opening or closing one later only changes polygon flags.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <list>
#include <mutex>

#include "engine/nav/nav_geometry_key.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_capsule.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"

namespace eng {
namespace {

// Bounds both the polygon corridor and the corner list in findPath(); a longer corridor is cut off
// and handled as a partial path.
constexpr int kMaxPathPolys = 512;
// Size of the query's search node pool. A search that runs out of nodes still returns a path
// towards the goal, but one that may stop short of it.
constexpr int kQueryNodes = 4096;

void collectFrom(const GameObject& go, NavMeshGeometry& out) {
    // Returning here drops the whole subtree, since children of an inactive object are not active
    // in the hierarchy either.
    if (!go.activeSelf()) return;
    const NavMeshModifier* mod = NavMeshModifier::of(go);
    // Ignore drops only this object's own colliders; its children are still visited below and go
    // by their own modifiers.
    const bool ignored = mod && mod->mode == NavMeshModifier::Mode::Ignore;
    // Only what never moves: objects carrying a rigid body or a character capsule are left out.
    const bool moving = go.getComponent<Rigidbody>() || go.getComponent<CharacterCapsule>();
    if (!ignored && !moving)
        for (auto* c : go.getComponents<Collider>()) {
            if (!c->enabled() || c->isTrigger) continue;
            std::vector<glm::vec3> v;
            std::vector<int> ix;
            c->appendTriangles(v, ix);
            // An Obstacle modifier keeps the triangles in the build but marks them unwalkable, so
            // they block without becoming floor.
            out.add(v, ix, !(mod && mod->mode == NavMeshModifier::Mode::Obstacle));
            // Boxes are added a second time as solids, because triangles describe only their
            // surface and not the filled inside.
            if (dynamic_cast<const BoxCollider*>(c)) out.addSolid(v);
        }
    for (auto& ch : go.children()) collectFrom(*ch, out);
}

// Every obstacle below `go`, active or not: one switched off at the build may come on later.
void collectGates(const GameObject& go, NavMeshGeometry& out) {
    for (const NavMeshObstacle* o : go.getComponents<NavMeshObstacle>()) {
        const glm::mat4 m = go.transform().localToWorld();
        // The bounds start inside out, so the first corner replaces both min and max. The life
        // token lets the loaded mesh recognise the obstacle later.
        NavMeshGeometry::Gate gate{glm::vec3(1e30f), glm::vec3(-1e30f), o->lifeToken(), o->isActiveAndEnabled()};
        for (int corner = 0; corner < 8; ++corner) {
            // The three low bits of the corner number choose the side on each axis: corner 5
            // (binary 101) gives (+0.5, -0.5, +0.5), and 0 to 7 cover all eight corners.
            const glm::vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
            const glm::vec3 w = glm::vec3(m * glm::vec4(o->center + sign * o->size, 1.0f));
            gate.min = glm::min(gate.min, w);
            gate.max = glm::max(gate.max, w);
        }
        out.gates.push_back(gate);
    }
    for (auto& ch : go.children()) collectGates(*ch, out);
}

// The meshes built so far in this process, as Detour data before it was loaded (a loaded mesh
// writes its links and flags into its data), keyed on everything the build reads: loading the
// same level again (the house is the same every level) copies the data instead of voxelising the
// whole yard again. The key is compared whole, so different geometry never shares a mesh.
class BuildCache {
public:
    static BuildCache& shared() {
        static BuildCache cache;
        return cache;
    }
    // A copy of the data built for `key`, allocated for Detour to own; false when there is none.
    bool find(const std::vector<unsigned char>& key, NavMeshData& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->key != key) continue;
            // The copy comes from Detour's allocator because the mesh that loads it will release
            // it with Detour's own free function.
            auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(it->data.size()), DT_ALLOC_PERM));
            if (!copy) return false;
            std::memcpy(copy, it->data.data(), it->data.size());
            out = {copy, static_cast<int>(it->data.size()), it->polygons};
            // splice relinks the list node without copying its bytes. Keeping used entries at the
            // front makes the back one the least recently used, which is what keep() drops.
            entries_.splice(entries_.begin(), entries_, it);  // most recently used first
            // Incremented directly, since count() would lock the mutex this method already holds,
            // and std::mutex cannot be locked twice by one thread.
            ++counts_.copied;
            return true;
        }
        return false;
    }
    // Copies the bytes and leaves `data` with the caller. It has to run before Detour loads that
    // block, or the entry would hold the links and flags of a live mesh.
    void keep(std::vector<unsigned char> key, const NavMeshData& data) {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_front(
            {std::move(key), std::vector<unsigned char>(data.data, data.data + data.size), data.polygons});
        while (entries_.size() > kEntries) entries_.pop_back();
    }
    NavMeshBuildCounts counts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return counts_;
    }
    // Takes a pointer to the counter to raise, so build() can record any source under the same
    // lock.
    void count(size_t NavMeshBuildCounts::*source) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++(counts_.*source);
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.clear();
    }

private:
    // With four entries kept, storing a fifth drops the one unused for longest.
    static constexpr size_t kEntries = 4;  // a few scenes' worth; the game has one house
    struct Entry {
        std::vector<unsigned char> key, data;
        int polygons = 0;
    };
    std::mutex mutex_;
    std::list<Entry> entries_;
    NavMeshBuildCounts counts_;
};

// A build kept in a file, for the next run: a header, the key, the data, and a checksum of all
// that comes before it. A file that is short, damaged, of another format or built from other
// geometry is not used.
constexpr char kFileMagic[8] = {'B', 'R', 'N', 'A', 'V', 'M', 'S', 'H'};
// Raise this when the file layout changes: files with another number are then passed over and the
// mesh is built again.
constexpr uint32_t kFileVersion = 1;
// 256 MiB. The limit also keeps each accepted data size within an int, which the Detour calls
// take.
constexpr size_t kMaxFileBytes = size_t(256) << 20;

// Written and read as raw memory. The fields fill 8 + 4 + 4 + 8 + 8 = 32 bytes with no padding, so
// changing their order or types changes the format.
struct FileHeader {
    char magic[8];
    uint32_t version;
    int32_t polygons;
    uint64_t keyBytes, dataBytes;
};

uint64_t checksum(const unsigned char* p, size_t n) {  // FNV-1a
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// The data of a kept build in `bytes` (a file's contents or the shipped build), when it is whole
// and was made for `key`.
bool parseKeptBuild(const unsigned char* bytes, size_t size, const std::vector<unsigned char>& key, NavMeshData& out) {
    // Must come before the header is read: anything under 32 + 8 = 40 bytes cannot hold a header
    // and a checksum.
    if (size < sizeof(FileHeader) + sizeof(uint64_t) || size > kMaxFileBytes) return false;
    FileHeader h;
    // Copied out rather than cast, since the bytes may come from a span with no particular
    // alignment.
    std::memcpy(&h, bytes, sizeof h);
    // The sizes are bounded before they are added, so the sum cannot wrap. The total must match
    // exactly: a 100-byte key with 5000 bytes of data needs 32 + 100 + 5000 + 8 = 5140 bytes.
    if (std::memcmp(h.magic, kFileMagic, sizeof kFileMagic) != 0 || h.version != kFileVersion || h.polygons <= 0 ||
        h.keyBytes != key.size() || h.dataBytes == 0 || h.dataBytes > kMaxFileBytes ||
        size != sizeof h + h.keyBytes + h.dataBytes + sizeof(uint64_t))
        return false;
    const size_t body = size - sizeof(uint64_t);
    uint64_t sum;
    std::memcpy(&sum, bytes + body, sizeof sum);
    // The checksum covers header, key and data. The full key comparison then rejects an undamaged
    // build that was made from other geometry or settings.
    if (sum != checksum(bytes, body) || std::memcmp(bytes + sizeof h, key.data(), key.size()) != 0) return false;
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(h.dataBytes), DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, bytes + sizeof h + h.keyBytes, h.dataBytes);
    out = {data, static_cast<int>(h.dataBytes), h.polygons};
    return true;
}

bool readBuildFile(const std::string& path, const std::vector<unsigned char>& key, NavMeshData& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg() gives -1, which this signed comparison also rejects before the size is used
    // for an allocation.
    if (size < std::streamoff(sizeof(FileHeader) + sizeof(uint64_t)) || size_t(size) > kMaxFileBytes) return false;
    in.seekg(0);
    std::vector<unsigned char> file(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(file.data()), size)) return false;
    return parseKeptBuild(file.data(), file.size(), key, out);
}

// Writes the layout parseKeptBuild() expects: header, key, data, checksum. A failed write is only
// logged, because the mesh in memory can be used without the file.
void writeBuildFile(const std::string& path, const std::vector<unsigned char>& key, const NavMeshData& data) {
    FileHeader h{};
    std::memcpy(h.magic, kFileMagic, sizeof kFileMagic);
    h.version = kFileVersion;
    h.polygons = data.polygons;
    h.keyBytes = key.size();
    h.dataBytes = static_cast<uint64_t>(data.size);
    std::string file(sizeof h, '\0');
    std::memcpy(file.data(), &h, sizeof h);
    file.append(reinterpret_cast<const char*>(key.data()), key.size());
    file.append(reinterpret_cast<const char*>(data.data), size_t(data.size));
    // Taken over everything appended so far, so it has to be computed last and put at the very
    // end, where the reader looks for it.
    const uint64_t sum = checksum(reinterpret_cast<const unsigned char*>(file.data()), file.size());
    file.append(reinterpret_cast<const char*>(&sum), sizeof sum);
    std::string why;
    if (!writeFileAtomically(path, file, why)) log("Navigation: the navigation mesh was not kept: " + why);
}

}  // namespace

void NavMeshGeometry::add(const std::vector<glm::vec3>& verts, const std::vector<int>& idx, bool isWalkable) {
    // Incoming indices count from the start of `verts`, so they are shifted by the vertices
    // already held: with 8 present, triangle 0, 1, 2 becomes 8, 9, 10.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    // Steps through whole triangles; one or two leftover indices are dropped, which keeps
    // `walkable` at one entry per triangle.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        indices.insert(indices.end(), {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
        walkable.push_back(isWalkable);
    }
}

void NavMeshGeometry::addSolid(const std::vector<glm::vec3>& verts) {
    // The bounds are seeded from the first vertex, so an empty list has to leave here.
    if (verts.empty()) return;
    Solid b{verts[0], verts[0]};
    for (const glm::vec3& v : verts) {
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    solids.push_back(b);
}

// Either pointer may still be null after a build that failed part-way; Detour's free functions
// accept that. Freeing the mesh also frees the data block it was loaded from.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::shared_ptr<NavMesh> NavMesh::build(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                        std::string* error, const NavMeshStore& store) {
    // The key decides every reuse below, so whatever affects the build has to be part of it.
    std::vector<unsigned char> key = navGeometryKey(geometry, settings);
    NavMeshData data;
    BuildCache& cache = BuildCache::shared();
    if (!cache.find(key, data)) {
        bool found = false;
        if (!store.shipped.empty()) {
            found = parseKeptBuild(store.shipped.data(), store.shipped.size(), key, data);
            if (found)
                cache.count(&NavMeshBuildCounts::shipped);
            else  // a build of the game whose geometry changed after the bake
                log("Navigation: the shipped navigation mesh is not of this geometry");
        }
        if (!found && !store.file.empty() && readBuildFile(store.file, key, data)) {
            found = true;
            cache.count(&NavMeshBuildCounts::kept);
        }
        if (!found) {
            std::string why;
            cache.count(&NavMeshBuildCounts::voxelised);
            if (!buildNavMeshData(geometry, settings, data, why)) {
                if (error) *error = why;
                return nullptr;
            }
            // Has to come before keep(), which moves the key away, and before loading, which
            // alters the data.
            if (!store.file.empty()) writeBuildFile(store.file, key, data);
        }
        cache.keep(std::move(key), data);
    }
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<NavMesh> nav(new NavMesh());
    nav->settings_ = settings;
    nav->polygons_ = data.polygons;
    nav->mesh_ = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns the block once init succeeds. Until then it is still
    // held here, hence the dtFree on failure.
    if (!nav->mesh_ || dtStatusFailed(nav->mesh_->init(data.data, data.size, DT_TILE_FREE_DATA))) {
        dtFree(data.data);
        if (error) *error = "the navigation data did not load";
        return nullptr;
    }
    nav->query_ = dtAllocNavMeshQuery();
    if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_, kQueryNodes))) {
        if (error) *error = "the path query did not start";
        return nullptr;
    }
    nav->filter_ = std::make_unique<dtQueryFilter>();
    // A polygon passes when it has at least one included flag, so one whose flags are 0 is never
    // walked on. That is how closed gates are kept out of paths.
    nav->filter_->setIncludeFlags(0xffff);
    nav->filter_->setExcludeFlags(0);
    // Needs the mesh loaded. The key holds gate bounds but not whether they are closed, so reused
    // data gets its open and closed floors set here from this geometry.
    nav->findGatePolygons(geometry);
    return nav;
}

NavMeshBuildCounts NavMesh::buildCounts() { return BuildCache::shared().counts(); }

// Leaves the counts and any loaded meshes alone, as each mesh owns its own copy of the data.
void NavMesh::forgetBuilds() { BuildCache::shared().clear(); }

NavMeshGeometry NavMesh::collect(const Scene& scene) {
    NavMeshGeometry g;
    for (auto& root : scene.roots()) {
        collectFrom(*root, g);
        collectGates(*root, g);
    }
    return g;
}

bool NavMesh::buildFromScene(Scene& scene, const NavMeshSettings& settings, const NavMeshStore& store) {
    std::string why;
    auto nav = build(collect(scene), settings, &why, store);
    if (!nav) {
        log("Navigation: no navigation mesh for " + scene.name() + ": " + why);
        return false;
    }
    NavigationSystem::ensure().provide(scene, std::move(nav));
    return true;
}

void NavMesh::findGatePolygons(const NavMeshGeometry& geometry) {
    // The const pointer selects Detour's public getTile(); the non-const overload is private.
    const dtNavMesh* mesh = mesh_;
    for (const NavMeshGeometry::Gate& g : geometry.gates) {
        GateState state{g.owner, {}, false};
        // A polygon belongs to the gate when its centre lies over the gate's box (a cell of slack
        // for the rounding of the voxels).
        const float slack = settings_.cellSize * 2.0f;
        for (int t = 0; t < mesh->getMaxTiles(); ++t) {
            const dtMeshTile* tile = mesh->getTile(t);
            // The tile array has a fixed size, and slots without a header hold no tile.
            if (!tile || !tile->header) continue;
            const dtPolyRef base = mesh->getPolyRefBase(tile);
            for (int i = 0; i < tile->header->polyCount; ++i) {
                const dtPoly& poly = tile->polys[i];
                // Only polygons the builder marked as gate floor are considered, so ordinary floor
                // beside an obstacle stays open. The vertex check guards the division below.
                if (poly.getArea() != kNavGateArea || poly.vertCount == 0) continue;
                glm::vec3 c(0.0f);
                for (int v = 0; v < poly.vertCount; ++v) {
                    const float* p = &tile->verts[poly.verts[v] * 3];
                    c += glm::vec3(p[0], p[1], p[2]);
                }
                c /= static_cast<float>(poly.vertCount);
                // Sideways the box grows by two cells. Downwards it reaches a whole agent height,
                // to find floor beneath a raised box: with min.y 0.5 and height 2, floor at y 0
                // passes, being above -1.5.
                if (c.x >= g.min.x - slack && c.x <= g.max.x + slack && c.z >= g.min.z - slack &&
                    c.z <= g.max.z + slack && c.y >= g.min.y - settings_.agentHeight && c.y <= g.max.y + slack)
                    state.polys.push_back(base | static_cast<dtPolyRef>(i));
            }
        }
        gates_.push_back(std::move(state));
        // setBlocked() searches gates_, so the state must be stored first. It runs for open gates
        // too, giving their polygons the walk flag.
        setBlocked(*gates_.back().owner, g.blocked);
    }
}

const NavMesh::GateState* NavMesh::gate(const NavMeshObstacle& obstacle) const {
    for (const GateState& g : gates_)
        if (g.owner == obstacle.lifeToken()) return &g;
    return nullptr;
}

bool NavMesh::setBlocked(const NavMeshObstacle& obstacle, bool blocked) {
    return setBlocked(*obstacle.lifeToken(), blocked);
}

// Finds the gate by the token's address and rewrites its polygon flags in the loaded mesh, so the
// next query sees the change without a rebuild. Returns true even when the gate has no polygons.
bool NavMesh::setBlocked(const LifeToken& owner, bool blocked) {
    for (GateState& g : gates_) {
        if (g.owner.get() != &owner) continue;
        g.blocked = blocked;
        for (unsigned long long ref : g.polys)
            mesh_->setPolyFlags(static_cast<dtPolyRef>(ref), blocked ? 0 : kNavWalkFlag);
        return true;
    }
    return false;
}

bool NavMesh::isBlocked(const NavMeshObstacle& obstacle) const {
    const GateState* g = gate(obstacle);
    return g && g->blocked;
}

int NavMesh::gatePolygonCount(const NavMeshObstacle& obstacle) const {
    const GateState* g = gate(obstacle);
    return g ? static_cast<int>(g->polys.size()) : 0;
}

NavMesh* NavMesh::current() {
    NavigationSystem* n = NavigationSystem::find();
    return n ? n->navMesh() : nullptr;
}

NavMesh* NavMesh::of(const Scene& scene) {
    NavigationSystem* n = NavigationSystem::find();
    return n ? n->navMeshOf(scene) : nullptr;
}

// Snaps both ends to polygons, finds the corridor of polygons between them, then pulls a straight
// line through it to get the corners. Any step that fails gives an empty path.
std::vector<glm::vec3> NavMesh::findPath(glm::vec3 from, glm::vec3 to) const {
    std::vector<glm::vec3> out;
    // Half-extents of the search box: an agent radius of 0.5 searches 2 units to each side, and 8
    // with the wider box used for the goal.
    const float ext[3] = {settings_.agentRadius * 4.0f, settings_.agentHeight * 2.0f, settings_.agentRadius * 4.0f};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // Detour reports success even when the box holds no polygon, so the reference has to be
    // checked as well as the status.
    if (dtStatusFailed(query_->findNearestPoly(&from.x, ext, filter_.get(), &startRef, start)) || !startRef) return out;
    // The goal may be off the mesh (on furniture): look wider for the nearest reachable point.
    const float wide[3] = {ext[0] * 4.0f, ext[1] * 2.0f, ext[2] * 4.0f};
    if (dtStatusFailed(query_->findNearestPoly(&to.x, ext, filter_.get(), &endRef, end)) || !endRef)
        if (dtStatusFailed(query_->findNearestPoly(&to.x, wide, filter_.get(), &endRef, end)) || !endRef) return out;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, start, end, filter_.get(), polys, &npolys, kMaxPathPolys)) ||
        npolys == 0)
        return out;
    float target[3] = {end[0], end[1], end[2]};
    // `target` starts as the goal and is replaced only when the corridor ends elsewhere, because
    // the goal is cut off or the corridor hit its limit.
    if (polys[npolys - 1] != endRef)  // partial: go to the closest point of the last polygon
        query_->closestPointOnPoly(polys[npolys - 1], end, target, nullptr);
    std::vector<float> corners(kMaxPathPolys * 3);
    int ncorners = 0;
    if (dtStatusFailed(query_->findStraightPath(start, target, polys, npolys, corners.data(), nullptr, nullptr,
                                                &ncorners, kMaxPathPolys)))
        return out;
    for (int i = 0; i < ncorners; ++i) out.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    return out;
}

// Leaves `onMesh` untouched when it returns false. Distances below 0.01 are raised to 0.01, so a
// zero distance still accepts a point practically on the mesh.
bool NavMesh::samplePosition(glm::vec3 point, float maxDistance, glm::vec3& onMesh) const {
    const float d = std::max(maxDistance, 0.01f);
    const float ext[3] = {d, std::max(d, settings_.agentHeight), d};
    dtPolyRef ref = 0;
    float p[3];
    if (dtStatusFailed(query_->findNearestPoly(&point.x, ext, filter_.get(), &ref, p)) || !ref) return false;
    // The search box is wider than the sphere asked for (and at least an agent tall): keep to it.
    const glm::vec3 found{p[0], p[1], p[2]};
    // Measures in three dimensions: for a distance of 1, a box corner lies at least 1.73 away and
    // would be refused.
    if (glm::distance(found, point) > std::max(maxDistance, 0.01f)) return false;
    onMesh = found;
    return true;
}

}  // namespace eng
