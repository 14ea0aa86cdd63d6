#pragma once
// UiSystem: the UI service in the frame loop, added by the app in windowed and headless runs.
//   - endFrame (after tweens and the destroy queue, right before rendering): lays out every
//     canvas and fills eng::frameUiDrawList() back to front, in window pixels. A headless engine
//     (Engine::headless()) draws nothing, so its list stays empty; the layout is made all the same.
//   - pointerDown / pointerMove / pointerUp: called by the input layer for each finger or the
//     mouse, in window pixels (top-left origin); they return whether the UI took the pointer, so
//     the input layer does not also use it to look around.
//   - registers the automation commands "press" and "tap" and the state-dump members "texts"
//     and "buttons" (see ui_automation.h).
#include <glm/glm.hpp>

#include "engine/scene/subsystem.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui_tree.h"

namespace eng {

class Engine;

class UiSystem : public Subsystem {
public:
    // The pointer id automation taps use, apart from real fingers and the mouse.
    static constexpr int kAutomationPointer = 1 << 20;

    UiSystem();
    ~UiSystem() override;
    const char* name() const override { return "UiSystem"; }
    void endFrame() override;

    bool pointerDown(int pointerId, glm::vec2 px);
    bool pointerMove(int pointerId, glm::vec2 px);
    bool pointerUp(int pointerId, glm::vec2 px);
    // Lets go of the platform's pointers without clicking (the window lost focus). A script's
    // tap is not one of them: no platform event lifts it, so a focus loss in the middle of it
    // (another window opening on the same display) must not turn it into a miss.
    void cancelPointers() { router_.cancelAll(kAutomationPointer); }
    bool holdsPointer(int pointerId) const { return router_.holds(pointerId); }

    // Lays out every canvas for the current window size (eng::Screen) now.
    const UiTree& layoutNow();
    // The tree of the last layout; valid until the scenes next change.
    const UiTree& tree() const { return tree_; }
    const PointerRouter& router() const { return router_; }

private:
    Engine& engine_;
    UiTree tree_;
    PointerRouter router_;
};

}  // namespace eng
