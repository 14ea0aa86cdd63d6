// Who is in the house: the player (first-person body, camera, on-screen controls), a sausage
// monster that follows the player around, and the level music. Also the navigation step, which
// runs before this one so the monster's agent finds the mesh when it is placed.
#include <string>

#include "content/house_follower.h"
#include "content/house_kit.h"
#include "content/house_layout.h"
#include "content/house_steps.h"
#include "engine/anim/animator.h"
#include "engine/anim/rig.h"
#include "engine/controls/first_person_controller.h"
#include "engine/controls/touch_controls.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_capsule.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/characters/character_animators.h"

namespace house {
namespace {

using eng::MeshBuilder;

eng::NavMeshSettings navSettings() {
    eng::NavMeshSettings s;
    s.agentRadius = 0.4f;  // the player's and the monster's width, with a little room
    s.agentHeight = 1.8f;
    s.agentMaxClimb = 0.3f;
    s.cellSize = 0.15f;
    s.cellHeight = 0.1f;
    return s;
}

void player(eng::Scene& s) {
    auto& p = s.create("Player");
    p.setTag("Player");
    p.transform().setPosition(kPlayerSpawn);
    p.transform().setEulerAngles({0.0f, 0.0f, 0.0f});  // facing the front door (-Z)
    // The camera first: the controller pitches its object's first child.
    auto& cam = s.create("PlayerCamera", &p);
    cam.setTag("MainCamera");
    cam.transform().setLocalPosition({0.0f, 1.62f, 0.0f});
    auto& camera = cam.addComponent<eng::Camera>();
    camera.fieldOfView = 64.0f;
    camera.nearClip = 0.05f;
    camera.farClip = 300.0f;
    auto& capsule = p.addComponent<eng::CharacterCapsule>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    capsule.center = {0.0f, 0.9f, 0.0f};
    auto& fpc = p.addComponent<eng::FirstPersonController>();
    fpc.walkSpeed = 3.5f;
    fpc.runSpeed = 6.0f;
    fpc.cameraObject = &cam;

    // The on-screen controls on their own canvas, the first child of PlayerControls.
    auto& controls = s.create("PlayerControls");
    eng::TouchControls::build(s.create("ControlsCanvas", &controls));
}

// A sausage standing on stubby legs: the rig's parts by name, each limb pivoted at its joint so
// the animator's swings look right.
void monster(eng::Scene& s, eng::GameObject& target) {
    auto& m = s.create("Monster");
    m.setTag("Enemy");
    m.transform().setPosition(kMonsterSpawn);
    const glm::vec4 skin{0.80f, 0.36f, 0.20f, 1.0f}, dark{0.42f, 0.16f, 0.09f, 1.0f};
    const glm::vec4 white{0.98f, 0.98f, 0.96f, 1.0f}, black{0.05f, 0.04f, 0.04f, 1.0f};
    auto mat = [](glm::vec4 c) { return eng::Material::color(c); };

    auto& root = s.create("Root", &m);
    auto& body = meshObject(s, root, "Body", pivoted(MeshBuilder::capsule(0.42f, 1.55f, 18, 8), {0, 0.7f, 0}),
                            mat(skin), {0, 0.5f, 0});
    // Grill marks across the sausage.
    std::vector<eng::MeshPart> marks;
    for (int i = 0; i < 3; ++i)
        marks.push_back(
            {MeshBuilder::box({0.5f, 0.05f, 0.04f}), place({0.0f, 0.35f + 0.22f * i, -0.405f}, {0, 0, 20}), dark});
    mergedObject(s, body, "GrillMarks", marks, mat(glm::vec4(1.0f)));

    // The face sits on the head part, so it nods with it.
    std::vector<eng::MeshPart> face;
    for (float x : {-0.15f, 0.15f}) {
        face.push_back({MeshBuilder::sphere(0.11f, 10, 8), place({x, 0.08f, -0.34f}), white});
        face.push_back({MeshBuilder::sphere(0.055f, 8, 6), place({x * 1.05f, 0.07f, -0.44f}), black});
        // Angry brows slanting down to the middle.
        face.push_back({MeshBuilder::box({0.18f, 0.04f, 0.05f}),
                        place({x, 0.22f, -0.38f}, {0, 0, x > 0 ? 22.0f : -22.0f}), black});
    }
    face.push_back({MeshBuilder::sphere(0.12f, 10, 6),
                    place({0, -0.16f, -0.36f}, {0, 0, 0}, {1.3f, 0.45f, 0.6f}),
                    {0.35f, 0.05f, 0.05f, 1}});
    for (float x : {-0.07f, 0.07f})
        face.push_back({MeshBuilder::box({0.05f, 0.06f, 0.03f}), place({x, -0.12f, -0.43f}), white});
    auto& head = s.create("Head", &body);
    head.transform().setLocalPosition({0, 1.25f, 0});
    mergedObject(s, head, "Face", face, mat(glm::vec4(1.0f)));

    for (float side : {-1.0f, 1.0f}) {
        const std::string name = side < 0 ? "Left" : "Right";
        auto& arm =
            meshObject(s, body, name + "Arm", pivoted(MeshBuilder::capsule(0.09f, 0.62f, 10, 4), {0, -0.26f, 0}),
                       mat(skin), {side * 0.44f, 0.92f, 0});
        arm.transform().setLocalEulerAngles({0, 0, side * 12.0f});
        meshObject(s, arm, name + "Hand", MeshBuilder::sphere(0.12f, 10, 8), mat(white), {0, -0.55f, 0});
        auto& leg = meshObject(s, root, name + "Leg", pivoted(MeshBuilder::capsule(0.11f, 0.5f, 10, 4), {0, -0.2f, 0}),
                               mat(skin), {side * 0.2f, 0.55f, 0});
        meshObject(s, leg, name + "Shoe", MeshBuilder::roundedBox({0.22f, 0.14f, 0.32f}, 0.06f), mat(black),
                   {0, -0.44f, -0.05f});
    }

    m.addComponent<eng::Rig>();
    m.addComponent<eng::Animator>(characters::monsterAnimator());
    auto& rb = m.addComponent<eng::Rigidbody>();
    rb.setKinematic(true);
    rb.setUseGravity(false);
    auto& col = m.addComponent<eng::CapsuleCollider>();
    col.radius = 0.45f;
    col.height = 2.05f;
    col.center = {0.0f, 1.02f, 0.0f};
    auto& agent = m.addComponent<eng::NavMeshAgent>();
    agent.speed = 3.0f;
    agent.acceleration = 10.0f;
    agent.angularSpeed = 360.0f;
    agent.radius = 0.4f;
    agent.height = 2.0f;
    agent.stoppingDistance = 1.6f;  // near enough to menace, far enough to walk round
    agent.baseOffset = -0.08f;      // the mesh lies a voxel above the floor; keep the feet on it
    auto& follow = m.addComponent<HouseFollower>();
    follow.target = &target;
}

}  // namespace

void buildNavigation(eng::Scene& s) { eng::NavMesh::buildFromScene(s, navSettings()); }

void buildCharacters(eng::Scene& s) {
    player(s);
    monster(s, *s.root("Player"));
}

}  // namespace house
