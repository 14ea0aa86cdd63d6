#pragma once
// A headless engine with the UI system and a live, empty scene to build widgets in.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/engine.h"
#include "engine/scene/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/support/scene_driver.h"

namespace uitest {

// The operations buttons are bound to in these tests.
class Counter : public eng::Component {
    ENG_COMPONENT(Counter)
public:
    int hits = 0;
    int lastCode = -1;
    void Hit() { ++hits; }
    void SetCode(int c) { lastCode = c; }

protected:
    void bindOperations() override {
        bind("Hit", &Counter::Hit);
        bind("SetCode", &Counter::SetCode);
    }
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine.scenes().registerScene("UiTest", [](eng::SceneRecipe&) {});
        engine.scenes().loadSceneNow("UiTest");
    }

    eng::Scene& scene() { return *engine.scenes().activeScene(); }

    eng::GameObject& canvas(const std::string& name, int sortOrder = 0) {
        eng::GameObject& go = scene().create(name);
        go.addComponent<eng::Canvas>().sortOrder = sortOrder;
        return go;
    }
    // A widget pinned at `anchor` (also its pivot), `size` canvas units, offset by `pos`.
    eng::GameObject& widget(const std::string& name, eng::GameObject& parent, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 pos = glm::vec2(0.0f)) {
        eng::GameObject& go = scene().create(name, &parent);
        go.addComponent<eng::RectTransform>().place(anchor, size, pos);
        return go;
    }
    // A full-window panel with a tap-taking image.
    eng::GameObject& panel(const std::string& name, eng::GameObject& parent) {
        eng::GameObject& go = scene().create(name, &parent);
        go.addComponent<eng::RectTransform>().stretch();
        go.addComponent<eng::Image>();
        return go;
    }
    eng::Button& button(const std::string& name, eng::GameObject& parent, glm::vec2 anchor, glm::vec2 size,
                        eng::Component& target, const std::string& op, eng::OpArg arg = eng::OpArg::none()) {
        eng::GameObject& go = widget(name, parent, anchor, size);
        go.addComponent<eng::Image>();
        auto& b = go.addComponent<eng::Button>();
        b.setBinding(target, op, arg);
        return b;
    }
    Counter& counter() {
        if (!counter_) counter_ = &scene().create("Logic").addComponent<Counter>();
        return *counter_;
    }
    // A full tap at a window pixel: down, one frame, up.
    void tapPx(glm::vec2 px) {
        ui.pointerDown(1, px);
        engine.runFrame(1.0f / 60);
        ui.pointerUp(1, px);
    }

    eng::Engine engine;
    eng::UiSystem& ui = engine.addSubsystem<eng::UiSystem>();
    testsupport::SceneDriver drive{engine};

private:
    Counter* counter_ = nullptr;
};

}  // namespace uitest
