#include "engine/controls/ui_pointer_route.h"

#include "engine/controls/first_person_controller.h"
#include "engine/controls/look_pad.h"
#include "engine/controls/touch_controls.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui_system.h"

namespace eng {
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
    FirstPersonController* fpc = FirstPersonController::current();
    if (!fpc || !fpc->canLook) return false;
    // The game hides the on-screen controls when play stops (level complete).
    for (TouchControls* kit : e->findObjectsOfType<TouchControls>())
        if (!kit->shown()) return false;
    return true;
}

}  // namespace eng
