/*
 * Chooses the look to draw with: enabled settings in the active scene win, then those of another
 * live scene, then defaults.
 */
#include "engine/render/render_settings.h"

#include "engine/scene/engine.h"

namespace eng {

RenderLook RenderSettings::current() {
    Engine* e = Engine::current();
    const Scene* active = e ? e->scenes().activeScene() : nullptr;
    const RenderSettings* fallback = nullptr;
    for (RenderSettings* s : all()) {
        if (!s->isActiveAndEnabled() || !s->gameObject().scene().live()) continue;
        if (&s->gameObject().scene() == active) return s->look;
        // The last one visited wins.
        fallback = s;
    }
    return fallback ? fallback->look : RenderLook{};
}

}  // namespace eng
