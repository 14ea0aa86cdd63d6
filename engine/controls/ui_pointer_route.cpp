/*
 * Passes the input system's pointers on to the UI and answers two questions about the game view:
 * whether a look pad holds a pointer, and whether the mouse should be captured. The engine and its
 * UI system are looked up on each call; without them a press is not taken and the other events are
 * dropped. The capture question reads two cached component lists, while look pads are searched for
 * directly.
 */
#include "engine/controls/ui_pointer_route.h"

#include "engine/controls/first_person_controller.h"
#include "engine/controls/look_pad.h"
#include "engine/controls/touch_controls.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui_system.h"

namespace eng {

template <class T>
const std::vector<Ref<T>>& ComponentsInScene<T>::in(Engine& e) {
    // valid_ forces the first search, since the starting version_ of 0 could equal the engine's
    // own number.
    if (!valid_ || version_ != e.componentsVersion()) {
        found_.clear();
        for (T* t : e.findObjectsOfType<T>(true)) found_.emplace_back(t);
        version_ = e.componentsVersion();
        valid_ = true;
    }
    return found_;
}

namespace {
UiSystem* ui() {
    Engine* e = Engine::current();
    return e ? e->subsystem<UiSystem>() : nullptr;
}
}  // namespace

bool UiPointerRoute::pointerDown(int id, glm::vec2 px) {
    UiSystem* u = ui();
    return u && u->pointerDown(id, px);
}

void UiPointerRoute::pointerMove(int id, glm::vec2 px) {
    if (UiSystem* u = ui()) u->pointerMove(id, px);
}

void UiPointerRoute::pointerUp(int id, glm::vec2 px) {
    if (UiSystem* u = ui()) u->pointerUp(id, px);
}

void UiPointerRoute::cancelPointers() {
    if (UiSystem* u = ui()) u->cancelPointers();
}

bool UiPointerRoute::gameViewHolds(int id) const {
    Engine* e = Engine::current();
    if (!e) return false;
    for (LookPad* pad : e->findObjectsOfType<LookPad>())
        if (pad->holds(id)) return true;
    return false;
}

bool UiPointerRoute::viewWantsCapture() const {
    Engine* e = Engine::current();
    if (!e) return false;
    // As FirstPersonController::current(): the first one active and enabled.
    FirstPersonController* fpc = nullptr;
    for (const auto& c : controllers_.in(*e))
        if (c && c->isActiveAndEnabled()) {
            fpc = c.get();
            break;
        }
    if (!fpc || !fpc->canLook) return false;
    // The game hides the on-screen controls when play stops (level complete). A kit on an
    // inactive object is not counted.
    for (const auto& kit : kits_.in(*e))
        if (kit && kit->gameObject().activeInHierarchy() && !kit->shown()) return false;
    // A scene with no kit also ends up here, so capture does not depend on having on-screen
    // controls.
    return true;
}

}  // namespace eng
