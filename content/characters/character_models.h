#pragma once
// The figures of the character group, built from the engine's primitives: the sausage monster,
// the girl of the story intro, the player's stand-in of the catch cutscene and the hot dog. Every
// figure stands on the floor at its object's origin and faces -Z; the jointed ones carry a Rig
// with the part names the animators pose (Root, Body, Head, LeftArm, RightArm, LeftLeg, RightLeg).
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace characters {

// A sausage about 2 m tall on stubby legs, with an angry face, grill marks, arms and white gloves;
// `scale` 0.7 makes the little one. Carries a Rig and an Animator on the monster graph.
eng::GameObject& sausageMonster(eng::Scene& s, eng::GameObject* parent, const std::string& name, float scale = 1.0f);

// The girl: pigtails, a pink dress, about 1.3 m. Carries a Rig and an Animator on `controller`.
eng::GameObject& girl(eng::Scene& s, eng::GameObject* parent, const std::string& name,
                      const eng::AnimatorController& controller);

// The player as the catch cutscene shows them: hoodie and jeans, about 1.75 m, arms raised in fright.
eng::GameObject& playerDummy(eng::Scene& s, eng::GameObject* parent, const std::string& name);

// A person-sized hot dog lying on the ground: bun, sausage and a zigzag of mustard, `length` long.
eng::GameObject& hotDog(eng::Scene& s, eng::GameObject* parent, const std::string& name, float length = 1.7f);

// Four-legged friends about 0.6 m (dog) and 0.35 m (cat) high: the front legs are the rig's arms,
// the hind legs its legs, so the walking motions trot them. Each carries a Rig and an Animator on
// the companion graph.
eng::GameObject& dog(eng::Scene& s, eng::GameObject* parent, const std::string& name);
eng::GameObject& cat(eng::Scene& s, eng::GameObject* parent, const std::string& name);

// A bird with its wings spread, flying along its own -Z.
eng::GameObject& bird(eng::Scene& s, eng::GameObject* parent, const std::string& name);

// An animator graph that plays one motion for ever (a figure that only stands, walks or struggles).
eng::AnimatorController singleMotion(const std::string& name, eng::Motion motion);

}  // namespace characters
