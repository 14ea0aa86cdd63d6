/*
 * Walks from the widget up through its parents: one disabled canvas on the way hides it, and so
 * does having no canvas at all.
 */
#include "engine/controls/canvas_visibility.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace eng {

bool shownOnCanvas(const GameObject& widget) {
    if (!widget.activeInHierarchy()) return false;
    bool onCanvas = false;
    for (const GameObject* o = &widget; o; o = o->parent()) {
        for (Canvas* c : o->getComponents<Canvas>()) {
            if (!c->enabled()) return false;
            onCanvas = true;
        }
    }
    return onCanvas;
}

}  // namespace eng
