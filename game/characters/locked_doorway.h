#pragma once
// LockedDoorway: keeps the monsters out of a doorway while its door is locked. It switches the
// navigation obstacle on its object on while the object is tagged "LockedDoor" and off once the
// tag goes (the level set-up unlocks the study from a later level on), so a chase or a patrol
// goes round by another way, or stops at the door, instead of walking through the shut leaf.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class NavMeshObstacle;
}

class LockedDoorway : public eng::Component {
    ENG_COMPONENT(LockedDoorway)
public:
    eng::Ref<eng::NavMeshObstacle> obstacle;  // taken from this object at start when not set

    void start() override;
    void update() override;
};
