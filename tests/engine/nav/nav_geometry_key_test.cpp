#include "engine/nav/nav_geometry_key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string fnv1a(const std::vector<unsigned char>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

eng::NavMeshGeometry smallYard() {
    eng::NavMeshGeometry g;
    g.add({{0, 0, 0}, {4, 0, 0}, {0, 0, 4}}, {0, 1, 2}, true);
    g.addSolid({{1, 0, 1}, {2, 1.5f, 2}});
    g.gates.push_back({{0.5f, 0, 0.5f}, {1, 2, 1}, nullptr, true});
    return g;
}

// The shipped mesh is found by this key in every build of the game (the desktop and the web, whose
// size_t is 4 bytes wide), so its bytes are pinned: a change here means the mesh must be baked
// again, and a key that depends on the target would refuse the shipped mesh on one of them.
TEST(NavGeometryKey, IsPinnedByteForByte) {
    const std::vector<unsigned char> key = eng::navGeometryKey(smallYard(), eng::NavMeshSettings{});
    // versions 5×4, settings 7×4, then five 8-byte counts: 3 vertices, 3 indices, 1 walkable flag,
    // 1 solid and 1 gate of two corners each
    EXPECT_EQ(key.size(), 20u + 28u + 5 * 8u + 36u + 12u + 1u + 24u + 24u);
    EXPECT_EQ(fnv1a(key), "31c74834ef1393f4");
}

TEST(NavGeometryKey, ChangesWithAnythingTheBuildReads) {
    const eng::NavMeshSettings settings;
    const auto base = eng::navGeometryKey(smallYard(), settings);
    eng::NavMeshSettings finer = settings;
    finer.cellSize = 0.1f;
    eng::NavMeshGeometry moved = smallYard();
    moved.vertices[1].x = 4.001f;
    eng::NavMeshGeometry notWalkable = smallYard();
    notWalkable.walkable[0] = false;
    eng::NavMeshGeometry gateMoved = smallYard();
    gateMoved.gates[0].max.y = 2.5f;
    EXPECT_NE(eng::navGeometryKey(smallYard(), finer), base);
    for (const auto* g : {&moved, &notWalkable, &gateMoved}) EXPECT_NE(eng::navGeometryKey(*g, settings), base);
    // Whether a gate starts closed is not geometry: each mesh sets it when loaded.
    eng::NavMeshGeometry gateOpen = smallYard();
    gateOpen.gates[0].blocked = false;
    EXPECT_EQ(eng::navGeometryKey(gateOpen, settings), base);
}

}  // namespace
