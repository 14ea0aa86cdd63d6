#pragma once
// A plate of the settings' overlay canvas: a rounded shade pinned to the canvas with one line of
// bold white text across it. Neither takes a tap.
#include <glm/glm.hpp>

namespace eng {
class GameObject;
class Text;
}  // namespace eng

struct OverlayPlateLook {
    glm::vec2 anchor;    // on the canvas, 0..1
    glm::vec2 size;      // in the canvas's 1920×1080 units
    glm::vec2 position;  // from the anchor
    float shadeAlpha;
    float cornerRadius;
    float fontSize;
};

// Makes the plate `name` under `canvas`, inactive; gives its text.
eng::Text& makeOverlayPlate(eng::GameObject& canvas, const char* name, const OverlayPlateLook& look);
