#pragma once
// A usable object (a radio, a lever): the interact button plays its clip.
#include <string>

#include "engine/anim/legacy_animation.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

class Interactables : public eng::Component {
    ENG_COMPONENT(Interactables)
public:
    eng::Ref<eng::LegacyAnimation> anim;
    std::string AnimationName;

    void OnInteraction() {
        if (anim) anim->play(AnimationName);
    }
};
