// Cost of the UI's per-frame work: laying out 500 widgets and building their draw list.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/ui_frame.h"
#include "engine/scene/engine.h"
#include "engine/scene/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

// Times the UI system on one fixed screen of panels, buttons, labels and small decorations. Each
// benchmark builds its own copy of the screen, then measures layout alone, drawing from a finished
// layout, the end-of-frame call, or a tap. The buttons are bound to an operation with an empty
// body, so a tap costs only the UI's own work.
class Target : public eng::Component {
    ENG_COMPONENT(Target)
public:
    void Hit() {}

protected:
    // The name registered here must match the one passed to setBinding.
    void bindOperations() override { bind("Hit", &Target::Hit); }
};

// 500 widgets: 10 panels, each with 16 buttons carrying a label and 17 more images and texts.
struct Scene500 {
    eng::Engine engine;
    // Taken from engine, so it must stay declared after it.
    eng::UiSystem& ui = engine.addSubsystem<eng::UiSystem>();
    // Counted while building: each panel adds 1 + 16 × 2 + 17 = 50, so ten give 500. The canvas
    // and the logic object are not included.
    int widgets = 0;

    Scene500() {
        engine.setHeadless(false);  // with a window, as the frame benchmark draws it
        // A fixed size keeps the layout the same on every machine.
        eng::Screen::setSize(1920, 1080);
        // The recipe is empty because the constructor fills the scene itself once it is loaded.
        engine.scenes().registerScene("Bench", [](eng::SceneRecipe&) {});
        engine.scenes().loadSceneNow("Bench");
        eng::Scene& s = *engine.scenes().activeScene();
        auto& target = s.create("Logic").addComponent<Target>();
        eng::GameObject& root = s.create("Canvas");
        root.addComponent<eng::Canvas>();
        for (int p = 0; p < 10; ++p) {
            eng::GameObject& panel = s.create("Panel" + std::to_string(p), &root);
            panel.addComponent<eng::RectTransform>().place({0.1f * p + 0.05f, 0.5f}, {180, 1000});
            panel.addComponent<eng::Image>().cornerRadius = 12;
            ++widgets;
            for (int b = 0; b < 16; ++b) {
                eng::GameObject& btn = s.create("Btn" + std::to_string(b), &panel);
                // Rows are 1/16 of the panel's 1000 apart, 62.5 units, which leaves 12.5 between
                // buttons 50 high.
                btn.addComponent<eng::RectTransform>().place({0.5f, 1.0f - b / 16.0f}, {160, 50});
                btn.addComponent<eng::Image>();
                btn.addComponent<eng::Button>().setBinding(target, "Hit", eng::OpArg::of(b));
                eng::GameObject& label = s.create("Label", &btn);
                label.addComponent<eng::RectTransform>().stretch();
                auto& t = label.addComponent<eng::Text>();
                t.text = "Level " + std::to_string(b + 1);
                t.fontSize = 28;
                t.alignment = eng::TextAlign::MiddleCenter;
                widgets += 2;
            }
            for (int k = 0; k < 17; ++k) {
                eng::GameObject& deco = s.create("Deco" + std::to_string(k), &panel);
                deco.addComponent<eng::RectTransform>().place({0.5f, k / 17.0f}, {20, 20});
                // Odd k gives 8 partly filled radial images and even k gives 9 texts, so both
                // kinds of drawing are covered.
                if (k % 2) {
                    auto& img = deco.addComponent<eng::Image>();
                    img.fillMethod = eng::FillMethod::Radial360;
                    img.fillAmount = 0.7f;
                } else {
                    deco.addComponent<eng::Text>().text = std::to_string(k);
                }
                ++widgets;
            }
        }
    }
};

void BM_Layout500(benchmark::State& state) {
    Scene500 s;
    for (auto _ : state) benchmark::DoNotOptimize(s.ui.layoutNow().nodes().size());
    state.counters["widgets"] = s.widgets;
}
BENCHMARK(BM_Layout500)->Unit(benchmark::kMicrosecond);

void BM_DrawList500(benchmark::State& state) {
    Scene500 s;
    // Laid out once before the loop, so only the building of the draw list is timed.
    const eng::UiTree& tree = s.ui.layoutNow();
    eng::UiDrawList list;
    for (auto _ : state) {
        // Without clearing, each pass would add to the last one's batches, and the counts below
        // would cover more than one screen.
        list.clear();
        tree.draw(list);
        benchmark::DoNotOptimize(list.batches.data());
    }
    size_t vertices = 0;
    for (const auto& b : list.batches) vertices += b.vertices.size();
    state.counters["batches"] = static_cast<double>(list.batches.size());
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_DrawList500)->Unit(benchmark::kMicrosecond);

// Both, as the frame loop runs them.
void BM_UiFrame500(benchmark::State& state) {
    Scene500 s;
    for (auto _ : state) {
        s.ui.endFrame();
        // endFrame returns nothing used here; its result is read from the shared frame draw list.
        benchmark::DoNotOptimize(eng::frameUiDrawList().batches.data());
    }
}
BENCHMARK(BM_UiFrame500)->Unit(benchmark::kMicrosecond);

// A tap's hit test on the same screen (layout included, as each pointer event does).
void BM_PointerDownUp500(benchmark::State& state) {
    Scene500 s;
    for (auto _ : state) {
        // Press and release use the same pointer id and place, so each pass is a complete tap and
        // the time covers both events. The first panel is placed at 0.05 of the width, 96 of 1920,
        // so x = 100 aims at its column.
        s.ui.pointerDown(1, {100, 500});
        s.ui.pointerUp(1, {100, 500});
    }
}
BENCHMARK(BM_PointerDownUp500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
