#pragma once
// Canvas: the root of a screen-space widget tree, drawn over the 3D view.
//
// A canvas is laid out in canvas units designed for a reference resolution (1920×1080 landscape)
// and scaled to the window. The default scale matches width and height half and half, in log
// space: scale = (W/1920)^0.5 × (H/1080)^0.5, so a wider or taller window than the reference
// neither blows widgets up nor shrinks them away. ShrinkToFit uses the smaller ratio (everything
// designed for the reference stays on screen); ConstantPixelSize makes one unit one pixel (for
// widgets positioned in screen pixels, such as waypoint markers).
//
// Disabling the component hides the canvas and takes it out of hit testing without deactivating
// its object. Root canvases draw in ascending sortOrder (later on top); equal orders keep the
// order in which the canvases were created. A canvas nested under another one draws in place
// with its parent (its sortOrder is not used); disabling it hides its own subtree.
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/component.h"

namespace eng {

enum class CanvasScaleMode { MatchWidthAndHeight, ShrinkToFit, ConstantPixelSize };

class Canvas : public Component {
    ENG_COMPONENT(Canvas)
public:
    static constexpr glm::vec2 kReferenceResolution{1920.0f, 1080.0f};

    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;

    glm::vec2 referenceResolution = kReferenceResolution;
    CanvasScaleMode scaleMode = CanvasScaleMode::MatchWidthAndHeight;
    // For MatchWidthAndHeight: 0 follows the width only, 1 the height only.
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    // Window pixels per canvas unit for a window of `windowPx` pixels.
    float scaleFactorFor(glm::vec2 windowPx) const;
    // True when no ancestor object carries a canvas.
    bool isRoot() const;

    void awake() override;
    void onDestroy() override;

    // Every canvas that has woken and not been destroyed, in wake order (main thread only).
    static const std::vector<Canvas*>& all();

private:
    void unregister();
    bool registered_ = false;
};

}  // namespace eng
