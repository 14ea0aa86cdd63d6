#include "content/characters/character_models.h"

#include <vector>

#include "content/house/house_kit.h"
#include "content/house/shared_meshes.h"
#include "engine/anim/animator.h"
#include "engine/anim/rig.h"
#include "engine/render/detail_levels.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "game/characters/character_animators.h"

namespace characters {
namespace {

using eng::MeshBuilder;
using house::mergedObject;
using house::meshObject;
using house::pivoted;
using house::place;

eng::Material mat(glm::vec4 c) { return eng::Material::color(c); }
eng::Material white() { return mat(glm::vec4(1.0f)); }

const glm::vec4 kSausageSkin{0.80f, 0.36f, 0.20f, 1.0f};
const glm::vec4 kSausageDark{0.42f, 0.16f, 0.09f, 1.0f};
const glm::vec4 kEyeWhite{0.98f, 0.98f, 0.96f, 1.0f};
const glm::vec4 kBlack{0.05f, 0.04f, 0.04f, 1.0f};
const glm::vec4 kHumanSkin{0.93f, 0.74f, 0.60f, 1.0f};

// The monsters' skin glows a little, so one walking with the sun behind it still reads as a bright
// orange sausage and not as a dark shape in the yard.
eng::Material monsterSkin() {
    eng::Material m = mat(kSausageSkin);
    m.emission = glm::vec3(kSausageSkin) * 0.3f;
    return m;
}

eng::GameObject& figureRoot(eng::Scene& s, eng::GameObject* parent, const std::string& name, float scale) {
    auto& go = s.create(name, parent);
    go.transform().setLocalScale(glm::vec3(scale));
    return go;
}

// The front half of a sphere: its pole looks along -Z and its open rim lies in z = 0, for a
// bump whose back half would sit inside a closed surface and never be seen.
std::shared_ptr<const eng::Mesh> frontHalf(float radius, int segments, int rings) {
    return MeshBuilder::merge({{MeshBuilder::hemisphere(radius, segments, rings), place({}, {-90, 0, 0})}});
}

// Two eyes with pupils looking ahead, on a head part whose front is -Z at `front`; `coarse` for
// a face seen only from afar. A pupil's back half lies inside its eye.
void eyes(std::vector<eng::MeshPart>& face, float front, float spread, float size, float y, bool coarse = false) {
    for (float x : {-spread, spread}) {
        face.push_back({MeshBuilder::sphere(size, coarse ? 6 : 10, coarse ? 4 : 8), place({x, y, front}), kEyeWhite});
        face.push_back({frontHalf(size * 0.5f, coarse ? 6 : 8, coarse ? 4 : 6),
                        place({x * 1.05f, y - 0.01f, front - size * 0.85f}), kBlack});
    }
}

// A human figure's limbs and torso around the rig's parts; colours by part.
struct HumanLook {
    glm::vec4 top, bottom, shoes, hair;
    float height;  // metres to the top of the head
    bool dress;    // a flared skirt instead of trousers
    bool pigtails;
};

std::string recipeOf(glm::vec4 c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

// A human's head: skin, hair (maybe in pigtails), eyes and mouth.
std::shared_ptr<const eng::Mesh> humanFace(const HumanLook& look) {
    std::vector<eng::MeshPart> face;
    face.push_back({MeshBuilder::sphere(0.17f, 16, 12), place({0, 0.14f, 0}), kHumanSkin});
    face.push_back({MeshBuilder::sphere(0.18f, 16, 12), place({0, 0.19f, 0.03f}, {}, {1.0f, 0.85f, 1.0f}), look.hair});
    if (look.pigtails)
        for (float x : {-0.19f, 0.19f})
            face.push_back(
                {MeshBuilder::sphere(0.08f, 10, 8), place({x, 0.1f, 0.06f}, {}, {0.8f, 1.4f, 0.8f}), look.hair});
    eyes(face, -0.13f, 0.06f, 0.035f, 0.16f);
    face.push_back({MeshBuilder::box({0.07f, 0.02f, 0.02f}), place({0, 0.06f, -0.165f}), {0.6f, 0.2f, 0.2f, 1}});
    return MeshBuilder::merge(face);
}

eng::GameObject& human(eng::Scene& s, eng::GameObject* parent, const std::string& name, const HumanLook& look) {
    const float k = look.height / 1.75f;
    auto& go = figureRoot(s, parent, name, k);
    auto& root = s.create("Root", &go);
    const float hip = 0.9f;
    // The shapes are the same on every human (the colours are the materials'), but for the head.
    auto& body =
        meshObject(s, root, "Body",
                   sharedMesh("human body",
                              [] {
                                  return pivoted(MeshBuilder::roundedBox({0.46f, 0.6f, 0.26f}, 0.1f), {0, 0.3f, 0});
                              }),
                   mat(look.top), {0, hip, 0});
    if (look.dress)
        meshObject(s, body, "Skirt", sharedMesh("human skirt", [] { return MeshBuilder::cone(0.36f, 0.55f, 16); }),
                   mat(look.top), {0, -0.12f, 0});
    auto& head = s.create("Head", &body);
    head.transform().setLocalPosition({0, 0.62f, 0});
    meshObject(s, head, "Face",
               sharedMesh("human face " + recipeOf(look.hair) + (look.pigtails ? " pigtails" : ""),
                          [&] { return humanFace(look); }),
               white(), glm::vec3(0.0f));
    const auto arm = sharedMesh("human arm", [] {
        return pivoted(MeshBuilder::capsule(0.06f, 0.62f, 10, 4), {0, -0.27f, 0});
    });
    const auto hand = sharedMesh("human hand", [] { return MeshBuilder::sphere(0.06f, 8, 6); });
    const auto leg = sharedMesh("human leg", [] {
        return pivoted(MeshBuilder::capsule(0.08f, 0.88f, 10, 4), {0, -0.42f, 0});
    });
    const auto shoe = sharedMesh("human shoe", [] { return MeshBuilder::roundedBox({0.12f, 0.08f, 0.22f}, 0.03f); });
    for (float side : {-1.0f, 1.0f}) {
        const std::string n = side < 0 ? "Left" : "Right";
        auto& a = meshObject(s, body, n + "Arm", arm, mat(look.top), {side * 0.29f, 0.55f, 0});
        meshObject(s, a, n + "Hand", hand, mat(kHumanSkin), {0, -0.58f, 0});
        auto& l = meshObject(s, root, n + "Leg", leg, mat(look.bottom), {side * 0.12f, hip, 0});
        meshObject(s, l, n + "Shoe", shoe, mat(look.shoes), {0, -0.86f, -0.04f});
    }
    go.addComponent<eng::Rig>();
    return go;
}

struct BeastLook {
    glm::vec4 coat, patch;
    float length, height;  // body length along Z, shoulder height
    bool pointedEars;
};

eng::GameObject& beast(eng::Scene& s, eng::GameObject* parent, const std::string& name, const BeastLook& look) {
    auto& go = figureRoot(s, parent, name, 1.0f);
    auto& root = s.create("Root", &go);
    const float r = look.height * 0.32f;
    auto& body = meshObject(s, root, "Body", MeshBuilder::capsule(r, look.length, 14, 6), mat(look.coat),
                            {0, look.height, 0}, {90, 0, 0});
    (void)body;
    auto& torso = *root.find("Body");
    // The head and tail ride on the body, which lies along Z: its local +Y points back, its +Z down.
    auto& head = s.create("Head", &torso);
    head.transform().setLocalPosition({0, -look.length * 0.5f, -r * 0.6f});
    head.transform().setLocalEulerAngles({-90, 0, 0});
    std::vector<eng::MeshPart> face;
    face.push_back({MeshBuilder::sphere(r * 1.05f, 12, 10), place({0, r * 0.5f, -r * 0.3f}), look.coat});
    face.push_back({MeshBuilder::sphere(r * 0.55f, 10, 8), place({0, r * 0.25f, -r * 1.15f}), look.patch});
    face.push_back({MeshBuilder::sphere(r * 0.18f, 8, 6), place({0, r * 0.4f, -r * 1.65f}), kBlack});
    for (float x : {-r * 0.45f, r * 0.45f}) {
        face.push_back({MeshBuilder::sphere(r * 0.16f, 8, 6), place({x, r * 0.85f, -r * 0.95f}), kBlack});
        if (look.pointedEars)
            face.push_back(
                {MeshBuilder::cone(r * 0.35f, r * 0.8f, 8), place({x * 1.3f, r * 1.55f, -r * 0.2f}), look.coat});
        else
            face.push_back({MeshBuilder::sphere(r * 0.4f, 8, 6),
                            place({x * 2.0f, r * 0.9f, 0}, {0, 0, 0}, {0.5f, 1.2f, 0.8f}), look.patch});
    }
    mergedObject(s, head, "Face", face, white());
    meshObject(s, torso, "Tail", MeshBuilder::capsule(r * 0.18f, look.length * 0.6f, 8, 4), mat(look.coat),
               {0, look.length * 0.55f, -r * 0.9f}, {-50, 0, 0});
    const float legLength = look.height * 0.9f;
    for (float side : {-1.0f, 1.0f}) {
        const std::string n = side < 0 ? "Left" : "Right";
        for (bool front : {true, false}) {
            const float z = (front ? -1.0f : 1.0f) * look.length * 0.38f;
            auto& leg =
                meshObject(s, root, n + (front ? "Arm" : "Leg"),
                           pivoted(MeshBuilder::capsule(r * 0.28f, legLength, 8, 4), {0, -legLength * 0.45f, 0}),
                           mat(look.coat), {side * r * 0.6f, look.height, z});
            meshObject(s, leg, n + (front ? "FrontPaw" : "HindPaw"), MeshBuilder::sphere(r * 0.32f, 8, 6),
                       mat(look.patch), {0, -legLength * 0.92f, -r * 0.1f});
        }
    }
    go.addComponent<eng::Rig>();
    go.addComponent<eng::Animator>(companionAnimator());
    return go;
}

// Where a monster changes to its coarse meshes, and where it stops casting a shadow (metres from
// the camera). From 12 m on a pixel spans two centimetres or more, more than the coarse meshes
// stray from the detailed ones.
constexpr float kMonsterCoarseFrom = 12.0f;
constexpr float kMonsterShadowsTo = 0.0f;

// A sausage monster's meshes at one level of detail, the rig's parts each with what rides on it.
// Every monster draws the same ones (the little one is scaled by its object), so they are made once.
struct SausageMeshes {
    std::shared_ptr<const eng::Mesh> body, marks, face, arm, hand, leg, shoe;
    // The far level's shadow casters: coarse shapes on the body's, the arms' and the legs' boxes,
    // at a fraction of the coarse meshes' triangles (null on the detailed level).
    std::shared_ptr<const eng::Mesh> bodyShadow, armShadow, legShadow;
};

SausageMeshes makeSausageMeshes(bool coarse) {
    SausageMeshes m;
    m.body = pivoted(MeshBuilder::capsule(0.42f, 1.55f, coarse ? 10 : 18, coarse ? 4 : 8), {0, 0.7f, 0});
    // Grill marks across the back and the belly, so it reads as a sausage from any side.
    std::vector<eng::MeshPart> marks;
    for (int i = 0; i < 3; ++i)
        for (float z : {-0.405f, 0.405f})
            marks.push_back(
                {MeshBuilder::box({0.5f, 0.05f, 0.04f}), place({0.0f, 0.3f + 0.24f * i, z}, {0, 0, 20}), kSausageDark});
    // The twisted ends of a sausage link: a knot on top.
    marks.push_back({MeshBuilder::cone(0.12f, 0.2f, coarse ? 6 : 10), place({0, 1.5f, 0}), kSausageDark});
    m.marks = MeshBuilder::merge(marks);

    std::vector<eng::MeshPart> face;
    eyes(face, -0.34f, 0.15f, 0.11f, 0.08f, coarse);
    for (float x : {-0.15f, 0.15f})  // angry brows slanting down to the middle
        face.push_back({MeshBuilder::box({0.2f, 0.05f, 0.05f}),
                        place({x, 0.23f, -0.38f}, {0, 0, x > 0 ? 22.0f : -22.0f}), kBlack});
    // The mouth's back half lies inside the head.
    face.push_back({frontHalf(0.12f, coarse ? 6 : 10, coarse ? 4 : 6),
                    place({0, -0.16f, -0.36f}, {}, {1.4f, 0.5f, 0.6f}),
                    {0.35f, 0.05f, 0.05f, 1}});
    for (float x : {-0.09f, -0.03f, 0.03f, 0.09f})  // a row of pointed teeth
        face.push_back(
            {MeshBuilder::cone(0.025f, 0.07f, coarse ? 3 : 6), place({x, -0.12f, -0.43f}, {180, 0, 0}), kEyeWhite});
    m.face = MeshBuilder::merge(face);

    m.arm = pivoted(MeshBuilder::capsule(0.09f, 0.66f, coarse ? 6 : 10, coarse ? 2 : 4), {0, -0.28f, 0});
    m.hand = MeshBuilder::sphere(0.13f, coarse ? 6 : 10, coarse ? 4 : 8);
    m.leg = pivoted(MeshBuilder::capsule(0.11f, 0.5f, coarse ? 6 : 10, coarse ? 2 : 4), {0, -0.2f, 0});
    // Black shoes: a single bevel shades as round as three, at a fifth of the triangles.
    m.shoe =
        coarse ? MeshBuilder::box({0.22f, 0.14f, 0.32f}) : MeshBuilder::roundedBox({0.22f, 0.14f, 0.32f}, 0.06f, 1);
    if (coarse) {
        // A shadow map texel spans more than the facets these leave out: a six-sided body with
        // rounded ends and boxes for the limbs cast the same shape as the coarse meshes.
        m.bodyShadow = MeshBuilder::fitted(MeshBuilder::capsule(0.42f, 1.55f, 6, 4), m.body->bounds);
        m.armShadow = MeshBuilder::fitted(MeshBuilder::box(glm::vec3(1.0f)), m.arm->bounds);
        m.legShadow = MeshBuilder::fitted(MeshBuilder::box(glm::vec3(1.0f)), m.leg->bounds);
    }
    return m;
}

const SausageMeshes& sausageMeshes(bool coarse) {
    static const SausageMeshes detailed = makeSausageMeshes(false), rough = makeSausageMeshes(true);
    return coarse ? rough : detailed;
}

}  // namespace

eng::GameObject& dog(eng::Scene& s, eng::GameObject* parent, const std::string& name) {
    return beast(s, parent, name, {{0.78f, 0.55f, 0.30f, 1}, {0.95f, 0.90f, 0.82f, 1}, 0.8f, 0.55f, false});
}

eng::GameObject& cat(eng::Scene& s, eng::GameObject* parent, const std::string& name) {
    return beast(s, parent, name, {{0.25f, 0.25f, 0.28f, 1}, {0.92f, 0.92f, 0.92f, 1}, 0.45f, 0.3f, true});
}

eng::GameObject& bird(eng::Scene& s, eng::GameObject* parent, const std::string& name) {
    auto& b = s.create(name, parent);
    const glm::vec4 feathers{0.12f, 0.12f, 0.16f, 1}, beak{0.95f, 0.65f, 0.1f, 1};
    std::vector<eng::MeshPart> parts;
    parts.push_back({MeshBuilder::capsule(0.12f, 0.5f, 10, 4), place({0, 0, 0}, {90, 0, 0}), feathers});
    parts.push_back({MeshBuilder::sphere(0.1f, 8, 6), place({0, 0.05f, -0.27f}), feathers});
    parts.push_back({MeshBuilder::cone(0.04f, 0.12f, 6), place({0, 0.04f, -0.4f}, {-90, 0, 0}), beak});
    for (float side : {-1.0f, 1.0f})
        parts.push_back({MeshBuilder::box({0.55f, 0.03f, 0.22f}),
                         place({side * 0.3f, 0.04f, 0.02f}, {0, 0, side * 12.0f}), feathers});
    mergedObject(s, b, "Body", parts, white());
    return b;
}

eng::AnimatorController singleMotion(const std::string& name, eng::Motion motion) {
    eng::AnimatorController c(name);
    c.addState(name, motion);
    return c;
}

eng::GameObject& sausageMonster(eng::Scene& s, eng::GameObject* parent, const std::string& name, float scale) {
    const SausageMeshes& near = sausageMeshes(false);
    const SausageMeshes& far = sausageMeshes(true);
    auto& m = figureRoot(s, parent, name, scale);
    auto& lod = m.addComponent<eng::DetailLevels>();
    lod.farFrom = kMonsterCoarseFrom;
    lod.shadowsTo = kMonsterShadowsTo;
    // Each part with its detailed and its coarse mesh. The face and the grill marks lie on the
    // body's outline, so their shadows would only repeat the body's.
    // From afar the gloves' and the shoes' shadows are lost in the arms', the legs' and the body's.
    // A part that casts from afar casts its stand-in there.
    using Slot = std::shared_ptr<const eng::Mesh> SausageMeshes::*;
    auto part = [&](eng::GameObject& go, Slot mesh, bool shadow, bool farShadow, Slot standIn = nullptr) {
        auto& r = *go.getComponent<eng::MeshRenderer>();
        lod.add(r, near.*mesh, far.*mesh, shadow, farShadow, standIn ? far.*standIn : nullptr);
    };
    auto& root = s.create("Root", &m);
    auto& body = meshObject(s, root, "Body", near.body, monsterSkin(), {0, 0.5f, 0});
    part(body, &SausageMeshes::body, true, true, &SausageMeshes::bodyShadow);
    part(meshObject(s, body, "GrillMarks", near.marks, white(), {0, 0, 0}), &SausageMeshes::marks, false, false);
    // The face sits on the head part, so it nods with it.
    auto& head = s.create("Head", &body);
    head.transform().setLocalPosition({0, 1.25f, 0});
    part(meshObject(s, head, "Face", near.face, white(), {0, 0, 0}), &SausageMeshes::face, false, false);

    for (float side : {-1.0f, 1.0f}) {
        const std::string n = side < 0 ? "Left" : "Right";
        auto& arm = meshObject(s, body, n + "Arm", near.arm, monsterSkin(), {side * 0.45f, 0.92f, 0});
        arm.transform().setLocalEulerAngles({0, 0, side * 12.0f});
        part(arm, &SausageMeshes::arm, true, true, &SausageMeshes::armShadow);
        part(meshObject(s, arm, n + "Hand", near.hand, mat(kEyeWhite), {0, -0.6f, 0}), &SausageMeshes::hand, true,
             false);
        auto& leg = meshObject(s, root, n + "Leg", near.leg, monsterSkin(), {side * 0.2f, 0.55f, 0});
        part(leg, &SausageMeshes::leg, true, true, &SausageMeshes::legShadow);
        part(meshObject(s, leg, n + "Shoe", near.shoe, mat(kBlack), {0, -0.44f, -0.05f}), &SausageMeshes::shoe, true,
             false);
    }
    m.addComponent<eng::Rig>();
    m.addComponent<eng::Animator>(monsterAnimator());
    return m;
}

eng::GameObject& girl(eng::Scene& s, eng::GameObject* parent, const std::string& name,
                      const eng::AnimatorController& controller) {
    auto& g = human(
        s, parent, name,
        {{0.95f, 0.45f, 0.65f, 1}, kHumanSkin, {0.85f, 0.15f, 0.25f, 1}, {0.45f, 0.25f, 0.10f, 1}, 1.3f, true, true});
    g.addComponent<eng::Animator>(controller);
    return g;
}

eng::GameObject& playerDummy(eng::Scene& s, eng::GameObject* parent, const std::string& name) {
    auto& p = human(s, parent, name,
                    {{0.20f, 0.45f, 0.85f, 1},
                     {0.15f, 0.20f, 0.35f, 1},
                     {0.9f, 0.9f, 0.9f, 1},
                     {0.15f, 0.1f, 0.05f, 1},
                     1.75f,
                     false,
                     false});
    // Frightened: both arms up, the head pulled back.
    eng::AnimatorController c("Fright");
    c.addState("Fright", eng::Motion::Idle);
    p.addComponent<eng::Animator>(c);
    for (const char* arm : {"Root/Body/LeftArm", "Root/Body/RightArm"}) {
        auto* a = p.find(arm);
        const float side = a->name() == "LeftArm" ? -1.0f : 1.0f;
        a->transform().setLocalEulerAngles({0, 0, side * 150.0f});
    }
    return p;
}

eng::GameObject& hotDog(eng::Scene& s, eng::GameObject* parent, const std::string& name, float length) {
    auto& h = s.create(name, parent);
    meshObject(
        s, h, "Bun",
        sharedMesh("hot dog " + std::to_string(length),
                   [length] {
                       const glm::vec4 bun{0.86f, 0.62f, 0.32f, 1}, crust{0.70f, 0.45f, 0.20f, 1};
                       const glm::vec4 sausage{0.72f, 0.22f, 0.12f, 1}, mustard{0.98f, 0.82f, 0.10f, 1};
                       const float r = length * 0.16f;
                       std::vector<eng::MeshPart> parts;
                       // The bun's halves either side of the sausage, along X.
                       for (float side : {-1.0f, 1.0f})
                           parts.push_back({MeshBuilder::capsule(r, length * 0.92f, 16, 8),
                                            place({0, r * 0.95f, side * r * 0.75f}, {0, 0, 90}, {1.0f, 1.0f, 0.75f}),
                                            side < 0 ? bun : crust});
                       parts.push_back({MeshBuilder::capsule(r * 0.62f, length, 16, 8),
                                        place({0, r * 1.45f, 0}, {0, 0, 90}), sausage});
                       // A zigzag of mustard along the top.
                       const int zig = 7;
                       for (int i = 0; i < zig; ++i) {
                           const float x = -length * 0.38f + length * 0.76f * i / (zig - 1);
                           parts.push_back({MeshBuilder::box({length * 0.13f, r * 0.12f, r * 0.16f}),
                                            place({x, r * 2.05f, 0}, {0, (i % 2 ? 35.0f : -35.0f), 0}), mustard});
                       }
                       return MeshBuilder::merge(parts);
                   }),
        white(), glm::vec3(0.0f));
    return h;
}

}  // namespace characters
