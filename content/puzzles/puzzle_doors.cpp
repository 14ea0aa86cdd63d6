// The hinged doors of the house: one in each room's doorway off the hall and one in the back
// door, each swinging into the room (the back door into the hall) when the player walks into the
// volume that spans both sides of its doorway. The study's is the locked door: it keeps a solid
// leaf and shows the find-the-key picture until the level unlocks it. The front doorway's double
// door belongs to the story intro; it gets the same behaviour in the wiring step.
#include <cmath>
#include <string>
#include <vector>

#include "content/characters/character_parts.h"
#include "content/house/house_data.h"
#include "content/house/house_kit.h"
#include "content/puzzles/puzzle_parts.h"
#include "engine/nav/nav_mesh_modifier.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_builder.h"
#include "game/characters/locked_doorway.h"
#include "game/puzzles/open_door.h"

namespace puzzles {
namespace {

using eng::MeshBuilder;
using house::place;

// A leaf is a little narrower than its doorway and a little lower, so it swings clear.
constexpr float kLeafGap = 0.06f, kLeafHeadroom = 0.03f;
constexpr float kReach = 2.5f;  // how far each side of the doorway the player opens it from

// How far a path keeps from an open solid leaf: the player's half width, and room for a walker
// that cuts a corner of its path a little.
constexpr float kLeafClearance = 0.5f;

// Keeps paths off the floor where a solid leaf stands once open, and out of the corner between it
// and the wall, where a player walking round the door post would be pinned against the leaf. The
// leaf turns about `hinge` (in the door's frame, the doorway along its local X), reaching `reach`
// metres along local X when shut (negative: towards -X); `openYaw` is its open turn, degrees.
void keepClearOfOpenLeaf(eng::Scene& s, eng::GameObject& door, glm::vec3 hinge, float reach, float openYaw) {
    const float a = glm::radians(openYaw);
    const glm::vec3 tip = hinge + glm::vec3(reach * std::cos(a), 0.0f, -reach * std::sin(a));
    glm::vec3 lo = glm::min(hinge, tip) - glm::vec3(kLeafClearance, 0.0f, kLeafClearance);
    glm::vec3 hi = glm::max(hinge, tip) + glm::vec3(kLeafClearance, 0.0f, kLeafClearance);
    // Only on the side the leaf swings to: the doorway itself stays open.
    const float face = house::kWallThickness * 0.5f;
    if (tip.z < 0.0f)
        hi.z = -face;
    else
        lo.z = face;
    auto& go = s.create("OpenLeafClearance", &door);
    auto& keepOut = go.addComponent<eng::NavMeshObstacle>();
    keepOut.center = {(lo.x + hi.x) * 0.5f, 1.1f, (lo.z + hi.z) * 0.5f};
    keepOut.size = {hi.x - lo.x, 2.2f, hi.z - lo.z};
}

// A volume across the doorway, `depth` deep each side, in the door object's frame (the doorway
// runs along its local X).
void doorVolume(eng::GameObject& go, float width) {
    auto& v = go.addComponent<eng::BoxCollider>();
    v.isTrigger = true;
    v.center = {0.0f, 1.1f, 0.0f};
    v.size = {width, 2.2f, 2.0f * kReach};
}

// A panelled leaf hinged at the doorway's -X post, its face across local Z.
eng::GameObject& leaf(eng::Scene& s, eng::GameObject& door, const house::PlanDoor& plan, glm::vec4 paint,
                      glm::vec4 panel, bool keyhole) {
    const float leafWidth = plan.doorway.width - kLeafGap, leafHeight = plan.height - kLeafHeadroom;
    auto& hinge = s.create("Hinge", &door);
    hinge.transform().setLocalPosition({-plan.doorway.width * 0.5f + kLeafGap * 0.5f, 0.0f, 0.0f});
    const float cx = leafWidth * 0.5f;
    std::vector<eng::MeshPart> parts{
        {MeshBuilder::box({leafWidth, leafHeight, 0.05f}), place({cx, leafHeight * 0.5f, 0.0f}), paint},
    };
    for (float y : {0.6f, 1.5f})
        for (float z : {-0.03f, 0.03f})
            parts.push_back({MeshBuilder::box({leafWidth * 0.7f, 0.68f, 0.015f}), place({cx, y, z}), panel});
    const glm::vec4 brass{0.88f, 0.70f, 0.28f, 1.0f}, dark{0.1f, 0.08f, 0.06f, 1.0f};
    for (float z : {-0.06f, 0.06f}) {
        parts.push_back({MeshBuilder::sphere(0.045f, 10, 8), place({leafWidth - 0.12f, 1.0f, z}), brass});
        if (keyhole) {
            parts.push_back({MeshBuilder::box({0.1f, 0.2f, 0.012f}), place({leafWidth - 0.12f, 0.84f, z}), brass});
            parts.push_back({MeshBuilder::box({0.025f, 0.07f, 0.014f}), place({leafWidth - 0.12f, 0.82f, z}), dark});
        }
    }
    house::mergedObject(s, hinge, "Leaf", parts, eng::Material::textured(eng::ProceduralTexture::Wood));
    return hinge;
}

// A single-leaf door as the house plan hangs it.
OpenDoor& door(eng::Scene& s, eng::GameObject& root, const house::PlanDoor& plan) {
    const bool locked = plan.locked;
    const float openYaw = plan.openYaw;
    const float leafWidth = plan.doorway.width - kLeafGap, leafHeight = plan.height - kLeafHeadroom;
    auto& go = s.create(plan.name, &root);
    go.transform().setPosition(plan.doorway.center);
    // The leaf runs along local X from the hinge post at -X.
    go.transform().setEulerAngles({0.0f, plan.yaw, 0.0f});
    doorVolume(go, plan.doorway.width);
    const glm::vec4 paint = locked ? glm::vec4(0.46f, 0.22f, 0.16f, 1.0f) : glm::vec4(0.96f, 0.95f, 0.92f, 1.0f);
    const glm::vec4 panel = locked ? glm::vec4(0.36f, 0.16f, 0.11f, 1.0f) : glm::vec4(0.88f, 0.87f, 0.84f, 1.0f);
    auto& hinge = leaf(s, go, plan, paint, panel, locked);
    auto& d = go.addComponent<OpenDoor>();
    d.Door = &hinge;
    d.DoorOpenPositions = {0.0f, openYaw, 0.0f};
    if (locked) {
        go.setTag("LockedDoor");
        // The locked leaf is solid, so the study stays shut; a kinematic body swings its collider
        // with it once the door opens.
        auto& solid = hinge.addComponent<eng::BoxCollider>();
        solid.center = {leafWidth * 0.5f, leafHeight * 0.5f, 0.0f};
        solid.size = {leafWidth, leafHeight, 0.08f};
        auto& body = hinge.addComponent<eng::Rigidbody>();
        body.setKinematic(true);
        body.setUseGravity(false);
        // Monsters keep out while it is locked too: its doorway's floor is closed to them.
        auto& shut = go.addComponent<eng::NavMeshObstacle>();
        shut.center = {0.0f, 1.1f, 0.0f};
        shut.size = {plan.doorway.width + 0.2f, 2.2f, house::kWallThickness + 0.4f};
        go.addComponent<LockedDoorway>();
        keepClearOfOpenLeaf(s, go, hinge.transform().localPosition(), leafWidth, openYaw);
    }
    return d;
}

}  // namespace

void buildDoors(eng::Scene& s) {
    const house::HousePlan& plan = house::houseData().house;
    auto& root = s.create("Doors");
    // The navigation mesh keeps the doorways open: a door is not a wall.
    root.addComponent<eng::NavMeshModifier>().mode = eng::NavMeshModifier::Mode::Ignore;
    for (const house::PlanDoor& d : plan.doors)
        if (d.leaves == 1) door(s, root, d);
    // The front doorway's solid double door comes with the story intro, after the navigation mesh
    // is built: its leaves' open places are kept clear here.
    const house::PlanDoor& frontDoor = *plan.door(house::kFrontDoorName);
    auto& front = s.create("FrontDoorLeaves", &root);
    front.transform().setPosition(frontDoor.doorway.center);
    const float half = frontDoor.doorway.width * 0.5f;
    for (float side : {-1.0f, 1.0f})
        keepClearOfOpenLeaf(s, front, {side * half, 0.0f, house::frontLeafHingeZ(frontDoor)}, -side * half,
                            -side * frontDoor.openYaw);
}

void wireFrontDoor(eng::Scene& s) {
    eng::GameObject* leaves = s.root(characters::kFrontDoubleDoor);
    if (!leaves) return;
    const house::PlanDoor& frontDoor = *house::houseData().house.door(house::kFrontDoorName);
    auto& go = s.create("FrontDoor", s.root("Doors"));
    go.transform().setPosition(frontDoor.doorway.center);
    doorVolume(go, frontDoor.doorway.width);
    // One door behaviour a leaf, both on the one volume.
    const char* names[] = {"LeftDoor", "RightDoor"};
    const float yaw[] = {frontDoor.openYaw, -frontDoor.openYaw};
    for (int i = 0; i < 2; ++i) {
        eng::GameObject* leafObject = leaves->find(names[i]);
        if (!leafObject) continue;
        auto& d = go.addComponent<OpenDoor>();
        d.Door = leafObject;
        d.DoorOpenPositions = {0.0f, yaw[i], 0.0f};
    }
}

}  // namespace puzzles
