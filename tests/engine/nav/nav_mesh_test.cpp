#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/nav/nav_mesh_modifier.h"
#include "engine/platform/log.h"
#include "nav_test_scene.h"
#include "tests/support/temp_dir.h"

namespace nav_test {
namespace {

TEST_F(NavScene, PathGoesAroundAWall) {
    load([](eng::Scene& s) { wall(s); });
    const glm::vec3 from(-3, 0, 0), to(3, 0, 0);
    auto path = mesh().findPath(from, to);
    ASSERT_GE(path.size(), 3u);
    EXPECT_NEAR(glm::length(path.front() - from), 0.0f, 0.2f);
    EXPECT_NEAR(glm::length(path.back() - to), 0.0f, 0.2f);
    // Round an end of the wall (|z| > 6 plus the agent's radius) and not through it.
    bool rounded = false;
    for (auto& p : path) rounded |= std::abs(p.z) >= 6.0f + settings.agentRadius - 0.2f;
    EXPECT_TRUE(rounded);
    for (size_t i = 1; i < path.size(); ++i) {
        const glm::vec3 a = path[i - 1], b = path[i];
        if ((a.x < 0) != (b.x < 0)) {  // the segment that crosses x = 0 passes beyond the wall
            float t = a.x / (a.x - b.x);
            EXPECT_GT(std::abs(a.z + (b.z - a.z) * t), 6.0f) << "segment " << i;
        }
    }
    EXPECT_GT(pathLength(path), 2.0f * std::sqrt(9.0f + 36.0f) - 0.5f);
}

// Loading the same scene again reuses the mesh built the first time, and finds exactly the
// same paths; a scene that differs in anything the build reads is built anew.
TEST_F(NavScene, TheSameGeometryReusesItsMeshAndAnyChangeBuildsAnew) {
    const glm::vec3 from(-3, 0, 0), to(3, 0, 0);
    load([](eng::Scene& s) { wall(s); }, "First");
    const std::vector<glm::vec3> first = mesh().findPath(from, to);
    const int polygons = mesh().polygonCount();
    ASSERT_GE(first.size(), 3u);

    eng::NavMeshBuildCounts before = eng::NavMesh::buildCounts();
    load([](eng::Scene& s) { wall(s); }, "Again");
    EXPECT_EQ(eng::NavMesh::buildCounts().copied, before.copied + 1);
    EXPECT_EQ(eng::NavMesh::buildCounts().voxelised, before.voxelised);
    EXPECT_EQ(mesh().polygonCount(), polygons);
    const std::vector<glm::vec3> again = mesh().findPath(from, to);
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again[i], first[i]) << "corner " << i;

    struct Change {
        const char* what;
        std::function<void(eng::Scene&)> build;
        float radius;
    };
    const Change changes[] = {
        {"the wall moved 1 m east",
         [](eng::Scene& s) {
             wall(s).transform().setPosition({1, 1.5f, 0});
         },
         0.5f},
        {"a longer wall",
         [](eng::Scene& s) {
             box(s, "Wall", {0, 1.5f, 0}, {0.4f, 3, 14});
         },
         0.5f},
        {"a wider agent", [](eng::Scene& s) { wall(s); }, 0.8f},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        settings.agentRadius = c.radius;
        before = eng::NavMesh::buildCounts();
        load(c.build, c.what);
        EXPECT_EQ(eng::NavMesh::buildCounts().copied, before.copied);
        EXPECT_EQ(eng::NavMesh::buildCounts().voxelised, before.voxelised + 1) << "built anew";
        EXPECT_NE(mesh().findPath(from, to), first);
    }
}

// A build kept in a file serves the next run (here: after the process forgot its own builds)
// with the same mesh; a damaged file or one of other geometry is built anew and written again.
TEST_F(NavScene, ABuildKeptInAFileServesTheNextRunUnlessTheFileIsDamagedOrOfOtherGeometry) {
    testsupport::TempDir dir;
    const std::string file = dir / "navigation.bin";
    const glm::vec3 from(-3, 0, 0), to(3, 0, 0);
    load([](eng::Scene& s) { wall(s).transform().setPosition({0.5f, 1.5f, 0.25f}); });
    const eng::NavMeshGeometry geometry = eng::NavMesh::collect(*engine.scenes().activeScene());
    const std::vector<glm::vec3> expected = mesh().findPath(from, to);
    ASSERT_GE(expected.size(), 3u);

    // Reuse counted, and the path found on the mesh that came back.
    auto buildFresh = [&](const eng::NavMeshGeometry& g, bool& reused) {
        eng::NavMesh::forgetBuilds();
        const size_t before = eng::NavMesh::buildCounts().kept;
        auto m = eng::NavMesh::build(g, settings, nullptr, {.shipped = {}, .file = file});
        reused = eng::NavMesh::buildCounts().kept != before;
        return m ? m->findPath(from, to) : std::vector<glm::vec3>{};
    };
    bool reused = true;
    EXPECT_EQ(buildFresh(geometry, reused), expected);
    EXPECT_FALSE(reused) << "no file yet";
    const std::string good = testsupport::readFile(file);
    ASSERT_GT(good.size(), 1000u);
    EXPECT_EQ(buildFresh(geometry, reused), expected);
    EXPECT_TRUE(reused) << "taken from the file";

    struct Damage {
        const char* what;
        std::string contents;
    };
    std::string flippedData = good, flippedKey = good, flippedSum = good;
    flippedData[good.size() - 200] ^= 0x40;
    flippedKey[40] ^= 0x01;
    flippedSum[good.size() - 1] ^= 0x80;
    const Damage damages[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"one byte more", good + "x"},
        {"a byte of the data changed", flippedData},
        {"a byte of the key changed", flippedKey},
        {"the checksum changed", flippedSum},
        {"not a kept build", std::string(good.size(), 'n')},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        testsupport::writeFile(file, d.contents);
        EXPECT_EQ(buildFresh(geometry, reused), expected);
        EXPECT_FALSE(reused);
        EXPECT_EQ(testsupport::readFile(file), good) << "written again";
    }

    eng::NavMeshGeometry moved = geometry;
    for (glm::vec3& v : moved.vertices) v.x += v.x > 0.0f && v.x < 1.0f ? 0.2f : 0.0f;  // the wall moves
    EXPECT_FALSE(buildFresh(moved, reused).empty());
    EXPECT_FALSE(reused) << "other geometry";
    EXPECT_NE(testsupport::readFile(file), good);
}

// A build shipped with the program serves a load before the kept file and without voxelising;
// one of other geometry or settings, or damaged, is passed over for the file or a fresh build.
// Every way gives the same paths.
TEST_F(NavScene, AShippedBuildServesALoadUnlessItIsOfOtherGeometryOrDamaged) {
    testsupport::TempDir dir;
    const glm::vec3 from(-3, 0, 0), to(3, 0, 0);
    load([](eng::Scene& s) { wall(s).transform().setPosition({0.5f, 1.5f, 0.25f}); });
    const eng::NavMeshGeometry geometry = eng::NavMesh::collect(*engine.scenes().activeScene());
    const std::vector<glm::vec3> expected = mesh().findPath(from, to);
    ASSERT_GE(expected.size(), 3u);

    // What the build step ships is the file a build keeps.
    auto bakeOf = [&](const eng::NavMeshGeometry& g, const eng::NavMeshSettings& s, const std::string& name) {
        eng::NavMesh::forgetBuilds();
        EXPECT_NE(eng::NavMesh::build(g, s, nullptr, {.shipped = {}, .file = dir / name}), nullptr);
        return testsupport::readFile(dir / name);
    };
    const std::string good = bakeOf(geometry, settings, "good.bin");
    eng::NavMeshGeometry moved = geometry;
    for (glm::vec3& v : moved.vertices) v.z += v.x > 0.0f && v.x < 1.0f ? 0.3f : 0.0f;  // the wall moves
    const std::string otherGeometry = bakeOf(moved, settings, "moved.bin");
    eng::NavMeshSettings wider = settings;
    wider.agentRadius += 0.1f;
    const std::string otherSettings = bakeOf(geometry, wider, "wider.bin");
    std::string damaged = good;
    damaged[damaged.size() / 2] ^= 0x10;

    enum Source { Shipped, Kept, Voxelised };
    struct Case {
        const char* what;
        const std::string& shipped;
        bool fileKept;
        Source expect;
    };
    const Case cases[] = {
        {"the shipped build", good, false, Shipped},
        {"the shipped build before the kept file", good, true, Shipped},
        {"shipped for other geometry, the kept file", otherGeometry, true, Kept},
        {"shipped for other geometry, no file", otherGeometry, false, Voxelised},
        {"shipped for other settings", otherSettings, false, Voxelised},
        {"shipped damaged", damaged, false, Voxelised},
    };
    const std::string file = dir / "navigation.bin";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file);
        if (c.fileKept) testsupport::writeFile(file, good);
        eng::NavMesh::forgetBuilds();
        eng::Log::clear();
        const eng::NavMeshBuildCounts before = eng::NavMesh::buildCounts();
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.shipped.data());
        auto m = eng::NavMesh::build(geometry, settings, nullptr, {.shipped = {bytes, c.shipped.size()}, .file = file});
        ASSERT_NE(m, nullptr);
        const eng::NavMeshBuildCounts after = eng::NavMesh::buildCounts();
        EXPECT_EQ(after.shipped - before.shipped, c.expect == Shipped ? 1u : 0u);
        EXPECT_EQ(after.kept - before.kept, c.expect == Kept ? 1u : 0u);
        EXPECT_EQ(after.voxelised - before.voxelised, c.expect == Voxelised ? 1u : 0u);
        EXPECT_EQ(m->findPath(from, to), expected);
        EXPECT_EQ(std::filesystem::exists(file), c.expect != Shipped || c.fileKept) << "kept only when built here";
        if (c.expect == Voxelised) {
            EXPECT_EQ(testsupport::readFile(file), good) << "this build kept";
        }
        bool passedOver = false;
        for (const std::string& line : eng::Log::lines())
            passedOver |= line.find("shipped navigation mesh is not of this geometry") != std::string::npos;
        EXPECT_EQ(passedOver, c.expect != Shipped);
    }
}

TEST_F(NavScene, ModifiersLeaveOutOrBlockGeometry) {
    load([](eng::Scene& s) {
        wall(s).addComponent<eng::NavMeshModifier>().mode = eng::NavMeshModifier::Mode::Ignore;
        // Two wide table tops 0.8 up; agents may stand on the unmarked one only.
        auto& table = box(s, "Table", {5, 0.75f, 5}, {4, 0.1f, 4});
        table.addComponent<eng::NavMeshModifier>().mode = eng::NavMeshModifier::Mode::Obstacle;
        box(s, "Bench", {-5, 0.75f, -5}, {4, 0.1f, 4});
    });
    auto path = mesh().findPath({-3, 0, 0}, {3, 0, 0});
    ASSERT_EQ(path.size(), 2u) << "an ignored wall does not block";
    glm::vec3 on;
    EXPECT_FALSE(mesh().samplePosition({5, 0.8f, 5}, 0.5f, on)) << "nothing walkable on or under the table";
    ASSERT_TRUE(mesh().samplePosition({-5, 0.8f, -5}, 0.5f, on));
    EXPECT_NEAR(on.y, 0.8f, settings.cellHeight + 0.02f);
}

TEST_F(NavScene, GoalOffTheMeshEndsAtTheNearestReachablePoint) {
    load([](eng::Scene& s) { box(s, "Pillar", {4, 1.5f, 0}, {2, 3, 2}); });
    auto path = mesh().findPath({-3, 0, 0}, {4, 1.0f, 0});  // the pillar's centre
    ASSERT_GE(path.size(), 2u);
    // On the floor beside the pillar, an agent's radius from its side.
    EXPECT_LT(path.back().y, 0.3f);
    const glm::vec2 off(path.back().x - 4.0f, path.back().z);
    EXPECT_NEAR(std::max(std::abs(off.x), std::abs(off.y)), 1.0f + settings.agentRadius, 0.3f);
}

TEST_F(NavScene, TheFloorUnderATallSolidBoxIsNotWalkable) {
    // Taller than an agent, so its bottom and top faces alone would leave agent room between them.
    load([](eng::Scene& s) { box(s, "Van", {0, 1.5f, 0}, {4, 3, 4}); });
    glm::vec3 on;
    EXPECT_FALSE(mesh().samplePosition({0, 0, 0}, 0.3f, on)) << "no floor inside the box";
    EXPECT_TRUE(mesh().samplePosition({0, 3, 0}, 0.3f, on)) << "its top is still a surface";
    EXPECT_TRUE(mesh().samplePosition({5, 0, 5}, 0.3f, on)) << "the floor around it is";
}

TEST_F(NavScene, SamplingKeepsToTheDistanceAsked) {
    load([](eng::Scene&) {});
    glm::vec3 on;
    EXPECT_FALSE(mesh().samplePosition({2, 1.5f, 2}, 0.5f, on)) << "the floor is 1.5 below";
    ASSERT_TRUE(mesh().samplePosition({2, 1.5f, 2}, 2.0f, on));
    EXPECT_NEAR(on.y, 0.0f, settings.cellHeight + 0.02f);
}

TEST_F(NavScene, NothingWalkableIsReportedAndLeavesNoMesh) {
    eng::Log::clear();
    engine.scenes().registerScene("Void", [](eng::SceneRecipe& r) {
        r.step("navigation", [](eng::Scene& s) { EXPECT_FALSE(eng::NavMesh::buildFromScene(s)); });
    });
    engine.scenes().loadSceneNow("Void");
    EXPECT_EQ(eng::NavMesh::current(), nullptr);
    EXPECT_TRUE(eng::Log::contains("Navigation: no navigation mesh for Void"));
}

TEST_F(NavScene, TheMeshFollowsTheCurrentScene) {
    load([](eng::Scene& s) { wall(s); });
    eng::NavMesh* first = eng::NavMesh::current();
    ASSERT_NE(first, nullptr);
    // An asynchronous load builds the next scene's mesh while the first one stays in use.
    engine.scenes().registerScene("Hall", [](eng::SceneRecipe& r) {
        r.step("objects", [](eng::Scene& s) {
            box(s, "Floor", {0, 1.5f, 0}, {30, 1, 30});  // 2 up, with no wall
            // Where the room's wall stood: on the room's mesh it would be pushed aside.
            s.create("Guard").transform().setPosition({0, 2, 0});
            s.root("Guard")->addComponent<eng::NavMeshAgent>();
        });
        r.step("navigation", [](eng::Scene& s) { eng::NavMesh::buildFromScene(s); });
    });
    auto status = engine.scenes().loadSceneAsync("Hall");
    frames(1);
    EXPECT_EQ(eng::NavMesh::current(), first);
    for (int i = 0; i < 10 && !status->isDone; ++i) frames(1);
    ASSERT_TRUE(status->isDone);
    ASSERT_NE(eng::NavMesh::current(), nullptr);
    EXPECT_EQ(mesh().findPath({-3, 2, 0}, {3, 2, 0}).size(), 2u) << "the hall has no wall";
    // The hall's agent was placed on the hall's mesh, not snapped to the old room's floor.
    auto* guard = engine.find("Guard")->getComponent<eng::NavMeshAgent>();
    EXPECT_TRUE(guard->isOnNavMesh());
    EXPECT_NEAR(guard->transform().position().y, 2.0f, settings.cellHeight + 0.02f);
    EXPECT_NEAR(guard->transform().position().x, 0.0f, 0.05f);
    // A scene that builds none leaves agents nothing to walk on.
    engine.scenes().registerScene("Menu", [](eng::SceneRecipe& r) { r.step("ui", [](eng::Scene&) {}); });
    engine.scenes().loadSceneNow("Menu");
    EXPECT_EQ(eng::NavMesh::current(), nullptr);
}

}  // namespace
}  // namespace nav_test
