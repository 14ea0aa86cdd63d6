#include "engine/ui/pointer_router.h"

#include "engine/scene/component.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_tree.h"

namespace eng {
namespace {
// Calls one of the handler's hooks, if the handler is still there; an exception from it is
// logged rather than let out into the input layer.
template <class Fn>
void deliver(const Ref<Component>& c, const char* what, Fn&& fn) {
    Component* comp = c.get();
    auto* h = comp ? dynamic_cast<PointerHandler*>(comp) : nullptr;
    if (h) engine().guarded(*comp, what, [&] { fn(*h); });
}
}  // namespace

bool PointerRouter::down(const UiTree& tree, int pointerId, glm::vec2 px) {
    if (pointers_.count(pointerId)) up(tree, pointerId, px);  // a lost release: end the old press first
    const UiHit hit = tree.hitTest(px);
    if (!hit) return false;
    Held held;
    held.last = px;
    if (hit.handler && (!hit.button || hit.button->interactable)) {
        held.handler.reset(hit.handler);
        deliver(held.handler, "onPointerDown", [&](PointerHandler& h) {
            h.onPointerDown({pointerId, px, {0.0f, 0.0f}});
        });
    } else if (hit.button && hit.button->interactable) {
        held.button.reset(hit.button);
        hit.button->setPressedLook(true);
    }
    // Any widget taking taps keeps the pointer, even a panel or a dimmed button: it blocks.
    pointers_[pointerId] = held;
    return true;
}

bool PointerRouter::move(const UiTree& tree, int pointerId, glm::vec2 px) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return false;
    Held& held = it->second;
    const glm::vec2 delta = px - held.last;
    held.last = px;
    if (Button* b = held.button.get()) b->setPressedLook(tree.hitTest(px).button == b);
    if (held.handler && held.handler->isActiveAndEnabled())
        deliver(held.handler, "onPointerDrag", [&](PointerHandler& h) { h.onPointerDrag({pointerId, px, delta}); });
    return true;
}

bool PointerRouter::up(const UiTree& tree, int pointerId, glm::vec2 px) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return false;
    Held held = it->second;
    pointers_.erase(it);
    if (Button* b = held.button.get()) {
        b->setPressedLook(false);
        const UiHit hit = tree.hitTest(px);
        if (hit.button == b && b->interactable && b->isActiveAndEnabled()) {
            ++clicks_;
            lastClicked_ = b;
            b->click();
        }
    }
    // The handler hears its release even if it was switched off meanwhile, to reset itself.
    deliver(held.handler, "onPointerUp", [&](PointerHandler& h) { h.onPointerUp({pointerId, px, px - held.last}); });
    return true;
}

void PointerRouter::cancelAll(int kept) {
    std::map<int, Held> released;
    released.swap(pointers_);  // a handler may press again from inside its release
    if (auto it = released.find(kept); it != released.end()) {
        pointers_.insert(*it);
        released.erase(it);
    }
    for (auto& [id, held] : released) {
        if (Button* b = held.button.get()) b->setPressedLook(false);
        const int pointerId = id;
        const glm::vec2 last = held.last;
        deliver(held.handler, "onPointerUp", [&](PointerHandler& h) {
            h.onPointerUp({pointerId, last, {0.0f, 0.0f}});
        });
    }
}

}  // namespace eng
