// The HUD reads on any background: every HUD and on-screen control text sits on a plate whose
// colour, laid over the brightest wall or the darkest night, leaves the text at 4.5:1 or better.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/game/level/level_fixture.h"

namespace {

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float luminance(glm::vec3 c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }
float contrast(glm::vec3 a, glm::vec3 b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
glm::vec3 over(glm::vec4 top, glm::vec3 below) { return glm::vec3(top) * top.a + below * (1.0f - top.a); }

// The plates under a text: every image on its ancestors, nearest last, laid one over the other.
glm::vec3 behind(const eng::GameObject& textObject, glm::vec3 scene) {
    std::vector<glm::vec4> layers;
    for (const eng::GameObject* o = textObject.parent(); o; o = o->parent())
        if (auto* img = o->getComponent<eng::Image>()) layers.push_back(img->color);
    glm::vec3 c = scene;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) c = over(*it, c);
    return c;
}

TEST(HudContrast, EveryHudAndControlTextKeepsFourAndAHalfToOneOnWhiteAndOnBlack) {
    LevelWorld w;
    w.play(0);
    w.confirm();
    int checked = 0;
    for (const char* root : {"MainPanel/HUD", "PlayerControls/ControlsCanvas"}) {
        std::vector<eng::Text*> texts;
        w.engine.findPath(root)->getComponentsInChildren(texts, true);
        for (const eng::Text* t : texts) {
            for (glm::vec3 scene : {glm::vec3(1.0f), glm::vec3(0.0f), glm::vec3(0.93f, 0.78f, 0.70f)}) {
                const float ratio = contrast(glm::vec3(t->color), behind(t->gameObject(), scene));
                EXPECT_GE(ratio, 4.5f) << t->gameObject().name() << " \"" << t->text << "\" over (" << scene.r << ")";
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 4);  // time, level, pause, hint, run
}

}  // namespace
