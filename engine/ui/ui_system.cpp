#include "engine/ui/ui_system.h"

#include "engine/render/ui_frame.h"
#include "engine/scene/engine.h"
#include "engine/scene/screen.h"
#include "engine/ui/ui_automation.h"

namespace eng {

UiSystem::UiSystem() : engine_(engine()) { UiAutomation::registerWith(engine_.automation()); }

UiSystem::~UiSystem() { UiAutomation::unregisterFrom(engine_.automation()); }

const UiTree& UiSystem::layoutNow() {
    tree_.rebuild(glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
    return tree_;
}

void UiSystem::endFrame() {
    layoutNow();
    UiDrawList& list = frameUiDrawList();
    list.clear();
    // Headless, nothing draws the list: the layout above is what taps and the state dump use.
    if (!engine_.headless()) tree_.draw(list);
}

bool UiSystem::pointerDown(int pointerId, glm::vec2 px) { return router_.down(layoutNow(), pointerId, px); }

bool UiSystem::pointerMove(int pointerId, glm::vec2 px) {
    // Moves of pointers the UI does not hold (hovering mouse, look drags) need no layout.
    if (!router_.holds(pointerId)) return false;
    return router_.move(layoutNow(), pointerId, px);
}

bool UiSystem::pointerUp(int pointerId, glm::vec2 px) {
    if (!router_.holds(pointerId)) return false;
    return router_.up(layoutNow(), pointerId, px);
}

}  // namespace eng
