#pragma once
// ChangeDot: colours the crosshair red while the view's centre points at something on the
// "Interactable" layer within reach, white otherwise.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"

class ChangeDot : public eng::Component {
    ENG_COMPONENT(ChangeDot)
public:
    static constexpr const char* kInteractableLayer = "Interactable";

    int rayLength = 0;  // metres; 0 reaches nothing
    eng::Ref<eng::Image> cross;

    void update() override;
};
