#pragma once
// A hinged house door: its trigger volume in front swings the door open when the player walks
// in, unless the door's own object is tagged "LockedDoor"; then the find-the-key picture shows
// and the door stays shut. Doors never close again.
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"

class OpenDoor : public eng::Component {
    ENG_COMPONENT(OpenDoor)
public:
    eng::Ref<eng::GameObject> Door;      // the leaf (its hinge) that turns
    glm::vec3 DoorOpenPositions{0.0f};   // local Euler angles, degrees
    glm::vec3 DoorClosePositions{0.0f};  // kept for the scene; the door never closes

    void onTriggerEnter(eng::GameObject& other) override;
};

// On the find-the-key picture: hides it again a few seconds after a locked door showed it.
class FindKeyHint : public eng::Component {
    ENG_COMPONENT(FindKeyHint)
public:
    float ShowSeconds = 3.0f;

    void onEnable() override;
    void Hide();

protected:
    void bindOperations() override;
};
