#pragma once
// FrameRatePlate: with the frame-rate setting on, the frames a second of the last half second at
// the top of the screen ("60 FPS"). A component of the settings' overlay canvas, which it puts its
// plate on.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class FrameRatePlate : public eng::Component {
    ENG_COMPONENT(FrameRatePlate)
public:
    eng::Ref<eng::GameObject> plate;
    eng::Ref<eng::Text> text;

    void awake() override;
    void update() override;

private:
    // Frames and real seconds since the text last changed.
    int frames_ = 0;
    double seconds_ = 0.0;
};
