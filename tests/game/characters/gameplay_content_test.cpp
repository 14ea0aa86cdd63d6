// What the character builders put in the shipped "GamePlay" scene: every level's monsters as the
// level table lists them, ready to patrol loops that lie on the navigation mesh and keep clear of
// the spots each level sends the player to; and the story intro before the objective.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/house/house_layout.h"
#include "content/levels/level_table.h"
#include "engine/nav/nav_mesh.h"
#include "engine/render/camera.h"
#include "game/characters/companion_ai.h"
#include "game/characters/waypoint_ai.h"
#include "game/level/satrt_video_handler.h"
#include "tests/game/characters/gameplay_fixture.h"

namespace {

// Monsters per level, index 0 first.
constexpr int kMonsters[15] = {0, 1, 1, 2, 2, 2, 2, 3, 3, 2, 3, 4, 3, 4, 5};
// How far from a spot's centre a player may stand while using it (inside its trigger, or within
// a metre of what `goto` walks to): added to the catching distance.
constexpr float kStandSlack = 2.0f;

// Projects the point onto the line and clamps the fraction, so past either end the distance is to
// that end. With p (3, 4), a (0, 0) and b (2, 0), the fraction 6/4 is cut to 1 and the result is
// the distance to b, about 4.12.
float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    // The floor under the divisor covers a segment of no length: the fraction becomes 0 and the
    // distance is measured to `a`, instead of dividing 0 by 0. Paths joined end to end can hold
    // such segments.
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::distance(p, a + t * ab);
}

// Drops the height, so the y of the result is the world's z.
glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

// The floor spots a level cannot be won without standing at (besides its spawn point).
std::vector<glm::vec3> mustStand(int index, const std::string& win) {
    using namespace house;
    if (win == "rescue") return {kBedSpot, kDrawersSpot, kFridgeSpot, kCupBoardSpot, kWoodenBoxSpot, kVanKeypadSpot};
    // The index counts from 0, so 1 is the second level; any other level won by use is taken to
    // need the fuse box. A new level of this kind needs its own spot here.
    if (win == "use") return {index == 1 ? kRadioSpot : kFuseBoxSpot};
    if (win == "goal") {
        // The goal the level wakes.
        const level::LevelEntry& entry = level::shippedLevelTable().levels[static_cast<size_t>(index)];
        // The first goal, in the table's order, that the level's list of things to wake names with
        // the "Goals/" prefix. A level without a list is read as an empty one, and with no match
        // the function falls through to the empty result below.
        for (const level::GoalPlace& g : level::shippedLevelTable().goals)
            for (const std::string& thing : entry.paths.thingsToActive.value_or(std::vector<std::string>{}))
                if (thing == "Goals/" + g.name) return {g.position};
    }
    return {};  // kill and van levels are played from wherever the player can see the target
}

// Loads the scene with the first level selected but begins no level, so the monsters can be looked
// at while they are still asleep and as they were built.
struct SceneWorld : GamePlayWorld {
    SceneWorld() {
        GameManager::instance->LevelSelected = 0;
        load("GamePlay");
    }
};

}  // namespace

// Walks the level table and looks up each listed path in the scene, so a monster that was renamed,
// left out or wired up incompletely fails under its level's name and its own path.
TEST(GamePlayCharacters, EveryLevelsMonstersAreListedReadyAndPatrolLoopsOnTheFloor) {
    SceneWorld w;
    const nlohmann::json table = nlohmann::json::parse(level::builtInLevelTable());
    eng::NavMesh* nav = eng::NavMesh::current();
    ASSERT_NE(nav, nullptr);
    for (int i = 0; i < 15; ++i) {
        const auto& entry = table["levels"][i];
        SCOPED_TRACE(entry["Name"].get<std::string>());
        const auto& listed = entry["Sausages"];
        ASSERT_EQ(static_cast<int>(listed.size()), kMonsters[i]);
        // Indices 11 and 14 are levels 12 and 15. The comparison after the loop works both ways: a
        // little one missing there fails, and so does one in another level.
        const bool wantsLittle = i == 11 || i == 14;
        bool hasLittle = false;
        for (const auto& pathJson : listed) {
            const std::string path = pathJson.get<std::string>();
            SCOPED_TRACE(path);
            eng::GameObject* go = w.object(path);
            ASSERT_NE(go, nullptr);
            EXPECT_FALSE(go->activeSelf()) << "asleep until its level begins";
            EXPECT_EQ(go->tag(), "Enemy");
            auto* e = go->getComponent<EnemyScript>();
            ASSERT_NE(e, nullptr);
            hasLittle = hasLittle || e->isLittleSausage();
            EXPECT_EQ(e->objectToChase.get(), w.object("Player"));
            EXPECT_TRUE(e->BloodParticle);
            // These have to stop the test when one is missing, because the lines below dereference
            // all four.
            ASSERT_TRUE(e->DeadCam && e->DummyPlayer && e->MagicParticle && e->HotDog);
            EXPECT_NE(e->DeadCam->getComponent<eng::Camera>(), nullptr);
            for (eng::GameObject* staged :
                 {e->DeadCam.get(), e->DummyPlayer.get(), e->MagicParticle.get(), e->HotDog.get()})
                EXPECT_FALSE(staged->activeSelf()) << staged->name();
            // The modulo below joins the last waypoint to the first; with a single waypoint that
            // leg would lead from the point to itself and prove nothing.
            ASSERT_GE(e->waypoints.size(), 2u);
            for (size_t k = 0; k < e->waypoints.size(); ++k) {
                const glm::vec3 a = e->waypoints[k]->transform().position();
                const glm::vec3 b = e->waypoints[(k + 1) % e->waypoints.size()]->transform().position();
                glm::vec3 onMesh;
                ASSERT_TRUE(nav->samplePosition(a, 0.3f, onMesh)) << "waypoint " << k << " off the floor";
                const std::vector<glm::vec3> route = nav->findPath(a, b);
                ASSERT_FALSE(route.empty()) << "no way from waypoint " << k;
                // A route that isn't empty may still end short of its target, as it does at a
                // locked door. The monster moves on to its next waypoint only within this reach,
                // so a route ending farther off would leave it stuck there.
                EXPECT_LT(glm::distance(route.back(), b), EnemyScript::kWaypointReach)
                    << "waypoint " << k + 1 << " cannot be reached";
            }
        }
        EXPECT_EQ(hasLittle, wantsLittle);
    }
}

TEST(GamePlayCharacters, TheDogFollowsThePlayerAndTheCatTheDog) {
    SceneWorld w;
    auto* dog = w.object("Companions/Dog")->getComponent<CompanionAi>();
    auto* cat = w.object("Companions/Cat")->getComponent<WaypointAI>();
    ASSERT_TRUE(dog && cat);
    EXPECT_EQ(dog->objectToChase.get(), w.object("Player"));
    EXPECT_EQ(cat->objectToChase.get(), w.object("Companions/Dog"));
    EXPECT_TRUE(w.object("Companions/Dog")->getComponent<eng::NavMeshAgent>()->isOnNavMesh());
}

// The clearance asked for is the catching distance plus 2 m of slack. With the hard mode's catch
// at 6 m, a regular monster has to pass 12 m away in normal mode and 8 m in hard mode, and a
// little one with its 4 m has to pass 6 m and 8 m away.
TEST(GamePlayCharacters, PatrolsKeepClearOfTheSpotsEachLevelSendsThePlayerTo) {
    // The loop as the monster walks it: the navigation mesh's path from each waypoint to the next,
    // corner to corner, and the catching distance of each mode measured straight, walls or not.
    SceneWorld w;
    const nlohmann::json table = nlohmann::json::parse(level::builtInLevelTable());
    eng::NavMesh* nav = eng::NavMesh::current();
    ASSERT_NE(nav, nullptr);
    const glm::vec3 friendSpot = w.object("SausageVan/HotDog")->transform().position();
    for (int i = 0; i < 15; ++i) {
        const auto& entry = table["levels"][i];
        const std::string name = entry["Name"].get<std::string>();
        const std::string win = entry["Win"].get<std::string>();
        std::vector<glm::vec3> spots = mustStand(i, win);
        if (win == "rescue") spots.push_back(friendSpot);
        // Each level has a spawn point, so even those that name no spot above are checked against
        // one.
        spots.push_back(w.object(level::spawnPath(i))->transform().position());
        for (const auto& pathJson : entry["Sausages"]) {
            const EnemyScript& e = w.enemy(pathJson.get<std::string>());
            std::vector<glm::vec3> walked;
            for (size_t k = 0; k < e.waypoints.size(); ++k) {
                const glm::vec3 a = e.waypoints[k]->transform().position();
                const glm::vec3 b = e.waypoints[(k + 1) % e.waypoints.size()]->transform().position();
                const std::vector<glm::vec3> leg = nav->findPath(a, b);
                walked.insert(walked.end(), leg.begin(), leg.end());
            }
            // With fewer than two corners the segment loop below would never run, `nearest` would
            // keep its huge starting value, and the check would pass without measuring anything.
            ASSERT_GE(walked.size(), 2u) << name << " " << e.gameObject().name();
            for (int mode : {0, 1}) {
                // What EnemyScript's start and decisions make of the monster's catching distance.
                float catching = e.isLittleSausage() ? e.MinCatchingDis : mode == 0 ? 10.0f : 4.0f;
                // In hard mode a monster catches at the hard distance even when its own is
                // shorter, so the larger of the two counts: a 4 becomes 6.
                if (mode == 1) catching = std::max(catching, EnemyScript::kHardModeCatchDistance);
                for (glm::vec3 spot : spots) {
                    float nearest = 1e9f;
                    // Written as k + 1 < size rather than k < size - 1, which would wrap round to
                    // a huge number for an empty list, as the size is unsigned.
                    for (size_t k = 0; k + 1 < walked.size(); ++k)
                        nearest =
                            std::min(nearest, distanceToSegment(flat(spot), flat(walked[k]), flat(walked[k + 1])));
                    EXPECT_GE(nearest, catching + kStandSlack)
                        << name << (mode ? " hard " : " normal ") << e.gameObject().name() << " walks within "
                        << nearest << " m of (" << spot.x << ", " << spot.z << ")";
                }
            }
        }
    }
}

TEST(GamePlayCharacters, TheStoryIntroPlaysBeforeTheObjectiveWithOneCameraAtATime) {
    SceneWorld w;
    auto* intro = w.object("StoryIntro")->getComponent<SatrtVideoHandler>();
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(intro->GamePlayHandler1);
    EXPECT_FALSE(intro->GamePlayHandler1->activeSelf()) << "the level set-up sleeps through the intro";
    EXPECT_NE(intro->GamePlayHandler1->getComponent<GamePlayHandler>(), nullptr);
    const eng::Camera* cams[] = {intro->firstIdleCam.get(), intro->SecondWalkingCam.get(),
                                 intro->ThirdCatchingCam.get()};
    const double start = w.engine.time().time;
    // Stops a little more than one 60 Hz frame (about 0.017 s) before the end, so the frame that
    // switches the last camera off isn't judged by the rule of one camera.
    while (w.engine.time().time - start < SatrtVideoHandler::kEndAt - 0.02) {
        w.frames(1);
        int on = 0;
        // Asks for activity in the hierarchy, so a camera counts as off when any of its parents is
        // off. Each true adds 1 to the sum.
        for (const eng::Camera* c : cams) on += c->gameObject().activeInHierarchy();
        ASSERT_EQ(on, 1) << "at " << w.engine.time().time - start;
        ASSERT_EQ(eng::Camera::main(), cams[0]->gameObject().activeInHierarchy()   ? cams[0]
                                       : cams[1]->gameObject().activeInHierarchy() ? cams[1]
                                                                                   : cams[2])
            << "the intro's camera draws";
        ASSERT_FALSE(w.active("Panels/ObjectivePanel")) << "at " << w.engine.time().time - start;
    }
    // The loop stopped about 0.02 s short, so this passes the end by some 0.08 s.
    w.seconds(0.1);
    for (const eng::Camera* c : cams) EXPECT_FALSE(c->gameObject().activeInHierarchy());
    EXPECT_TRUE(w.active("Panels/ObjectivePanel"));
    EXPECT_FALSE(w.active(std::string("IntroCanvas")));
    w.seconds(0.5);
    for (const char* leaf : {"FrontDoubleDoor/LeftDoor", "FrontDoubleDoor/RightDoor"}) {
        const glm::quat q = w.object(leaf)->transform().localRotation();
        // No rotation means a w of 1 or -1, as a quaternion and its negative are the same turn.
        // The tolerance lets through about 1.6 degrees, since w is the cosine of half the angle.
        EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-4f) << leaf << " back at rest";
    }
}
