#pragma once
// The character group's particle effects.
#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace characters {

// A burst of blood that falls to the ground and removes itself when it has played out; built
// inactive, as the template a dying monster copies.
eng::GameObject& bloodEffect(eng::Scene& s, eng::GameObject* parent, const std::string& name);

// Swirling violet and gold sparks with a glow, looping while the object is active: the magic that
// turns a caught person into a hot dog.
eng::GameObject& magicEffect(eng::Scene& s, eng::GameObject* parent, const std::string& name);

}  // namespace characters
