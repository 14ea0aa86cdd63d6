#pragma once
// Meshes that several figures of a scene draw alike (every monster's catch cutscene has the same
// player's stand-in and hot dog) are made once and shared while any figure holds them, instead of
// one copy a figure. They go with the last figure that holds them, so a level left frees them.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/mesh.h"

namespace characters {

// The live mesh made by `recipe`, or the one `make` makes now when none is. `recipe` names
// everything the mesh depends on: two meshes under one recipe must be equal.
std::shared_ptr<const eng::Mesh> sharedMesh(const std::string& recipe,
                                            const std::function<std::shared_ptr<const eng::Mesh>()>& make);

}  // namespace characters
