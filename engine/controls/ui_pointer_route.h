#pragma once
// The input system's pointer route for a game with a UI and a player: pointers go to the UI
// first (when the engine has a UI system); a pointer the UI took belongs to a widget, and the
// on-screen kit's widgets turn theirs into movement, look and keys. The mouse is wanted for
// looking while a first-person controller may look and every on-screen kit is shown.
#include <vector>

#include "engine/input/pointer_route.h"
#include "engine/scene/handle.h"

namespace eng {

class Engine;
class FirstPersonController;
class TouchControls;

// Every component of type T in the engine's live scenes, active or not, in scene order: looked up
// again only when the engine's set of components has changed since (see
// Engine::componentsVersion), so a query a frame costs no walk of the scene.
template <class T>
class ComponentsInScene {
public:
    const std::vector<Ref<T>>& in(Engine& e);

private:
    std::vector<Ref<T>> found_;
    unsigned long long version_ = 0;
    bool valid_ = false;
};

class UiPointerRoute : public PointerRoute {
public:
    bool pointerDown(int id, glm::vec2 px) override;
    void pointerMove(int id, glm::vec2 px) override;
    void pointerUp(int id, glm::vec2 px) override;
    void cancelPointers() override;
    bool gameViewHolds(int id) const override;
    bool viewWantsCapture() const override;

private:
    mutable ComponentsInScene<FirstPersonController> controllers_;
    mutable ComponentsInScene<TouchControls> kits_;
};

}  // namespace eng
