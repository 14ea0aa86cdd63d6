/*
 * Finds the input system anew on each call and passes the question on, so nothing is cached here
 * and a change of current engine is followed at once.
 */
#include "engine/input/input.h"

#include "engine/input/input_system.h"

namespace eng {

bool Input::getKey(KeyCode k) {
    InputSystem* s = InputSystem::find();
    return s && s->getKey(k);
}

bool Input::getKeyDown(KeyCode k) {
    InputSystem* s = InputSystem::find();
    return s && s->getKeyDown(k);
}

bool Input::getKeyUp(KeyCode k) {
    InputSystem* s = InputSystem::find();
    return s && s->getKeyUp(k);
}

float Input::getAxis(std::string_view axisName) {
    InputSystem* s = InputSystem::find();
    return s ? s->getAxis(axisName) : 0.0f;
}

const std::vector<Pointer>& Input::pointers() {
    // Static because a reference to it is returned and must outlive the call.
    static const std::vector<Pointer> none;
    InputSystem* s = InputSystem::find();
    return s ? s->pointers() : none;
}

}  // namespace eng
