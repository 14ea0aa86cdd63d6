/*
 * Answers size queries from the current engine when there is one, and from a file-level value
 * otherwise. Writes take the same branch, so a size set before the engine exists stays readable
 * until the reset.
 */
#include "engine/scene/screen.h"

#include "engine/scene/engine.h"

namespace eng {
namespace {
constexpr glm::ivec2 kDefault{1280, 720};
// Read and set while no engine exists.
glm::ivec2 g_withoutEngine = kDefault;
}  // namespace

int Screen::width() {
    const Engine* e = Engine::current();
    return e ? e->screenSize().x : g_withoutEngine.x;
}

int Screen::height() {
    const Engine* e = Engine::current();
    return e ? e->screenSize().y : g_withoutEngine.y;
}

void Screen::setSize(int w, int h) {
    // Each side is raised to at least 1, so a 0×600 request is stored as 1×600 and ratios of the
    // two stay finite.
    const glm::ivec2 size(w > 0 ? w : 1, h > 0 ? h : 1);
    if (Engine* e = Engine::current())
        e->setScreenSize(size);
    else
        g_withoutEngine = size;
}

int Screen::widthWithoutEngine() { return g_withoutEngine.x; }
int Screen::heightWithoutEngine() { return g_withoutEngine.y; }
void Screen::resetWithoutEngine() { g_withoutEngine = kDefault; }

}  // namespace eng
