#pragma once
// A hinged house door: its trigger volume in front swings the door open when the player walks
// in, unless the door's own object is tagged "LockedDoor"; then the find-the-key picture shows
// and the door stays shut. Doors never close again. A door answers only a player who has its
// doorway in plain sight.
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
    // A player who came in with the doorway out of sight opens the door once it comes into sight.
    void onTriggerStay(eng::GameObject& other) override;
    void onTriggerExit(eng::GameObject& other) override;

private:
    void Open();
    bool waiting_ = false;  // the player came in and the door has not answered yet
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
