/*
 * Forwards pointer events to the current engine's UiSystem, which is looked up on each call rather
 * than kept. Without one, routePointerDown reports the pointer as not taken and the other calls do
 * nothing.
 */
#include "engine/input/ui_pointer_route.h"

#include "engine/scene/engine.h"
#include "engine/ui/ui_system.h"

namespace eng {
namespace {
UiSystem* ui() {
    Engine* e = Engine::current();
    return e ? e->subsystem<UiSystem>() : nullptr;
}
}  // namespace

bool routePointerDown(int id, glm::vec2 px) {
    UiSystem* u = ui();
    return u && u->pointerDown(id, px);
}

void routePointerMove(int id, glm::vec2 px) {
    if (UiSystem* u = ui()) u->pointerMove(id, px);
}

void routePointerUp(int id, glm::vec2 px) {
    if (UiSystem* u = ui()) u->pointerUp(id, px);
}

void routePointerCancelAll() {
    if (UiSystem* u = ui()) u->cancelPointers();
}

}  // namespace eng
