/*
 * Turns axis and key presses into focus moves, slider steps and button clicks, and draws the focus
 * as four bars on a canvas of its own. Once a frame update() picks a single action, then
 * placeRing() runs last so that the bars follow the focus chosen in that same frame. The focused
 * button is shared by these steps and is tested again with pressable() before it is used, since a
 * panel may have covered it after it was chosen.
 */
#include "game/menus/menu_keys.h"

#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_automation.h"
#include "engine/ui/ui_system.h"

namespace {

// Gives null when the engine has no UI subsystem; the callers then do nothing.
const eng::UiTree* currentTree() {
    eng::UiSystem* ui = eng::engine().subsystem<eng::UiSystem>();
    return ui ? &ui->tree() : nullptr;
}

glm::vec2 centreOf(const eng::Button& b) {
    const eng::RectTransform* rt = b.gameObject().getComponent<eng::RectTransform>();
    return rt ? rt->windowRect().center() : glm::vec2(0.0f);
}

// A stick or key axis that crossed the threshold this frame: -1, 0 or 1.
int stepOf(float now, float before) {
    // Fires on the frame of the crossing only: 0.3 then 0.7 gives 1, and holding 0.7 gives 0. The
    // axis must come back to 0.5 or less before it can step again.
    if (std::abs(now) > 0.5f && std::abs(before) <= 0.5f) return now > 0.0f ? 1 : -1;
    return 0;
}

}  // namespace

// The canvas keeps a constant pixel size because placeRing() writes window pixels straight into
// the bars' positions and sizes.
void MenuKeys::awake() {
    eng::Scene& scene = gameObject().scene();
    eng::GameObject& canvasObject = scene.create("FocusRing");
    auto& canvas = canvasObject.addComponent<eng::Canvas>();
    canvas.scaleMode = eng::CanvasScaleMode::ConstantPixelSize;
    canvas.sortOrder = kRingSortOrder;
    canvasObject.addComponent<eng::RectTransform>().stretch();
    for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
        eng::GameObject& bar = scene.create(side, &canvasObject);
        auto& rt = bar.addComponent<eng::RectTransform>();
        // With anchors and pivot all at the top left, anchoredPosition is the offset of the bar's
        // top left corner from the canvas's, which placeRing() relies on.
        rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.0f, 1.0f);
        auto& img = bar.addComponent<eng::Image>();
        img.color = glm::vec4(1.0f, 0.93f, 0.45f, 1.0f);
        img.raycastTarget = false;  // the ring never takes a tap
    }
    canvasObject.setActive(false);
    ring_ = &canvasObject;
}

void MenuKeys::update() {
    using eng::Input;
    using eng::KeyCode;
    const glm::vec2 axes(Input::getAxis("Horizontal"), Input::getAxis("Vertical"));
    // Both steps must be taken before lastAxes_ is overwritten, or no crossing would ever be seen.
    const int dx = stepOf(axes.x, lastAxes_.x), dy = stepOf(axes.y, lastAxes_.y);
    lastAxes_ = axes;

    if (Input::getKeyDown(KeyCode::Escape)) {
        // Escape comes first in the chain, so a direction pressed in the same frame is dropped.
        back();
    } else if (eng::Slider* slider = focusedSlider(); slider && dx != 0) {
        ringShown_ = true;  // left and right set a focused slider
        slider->stepBy(dx);
    } else if (dx != 0 || dy != 0) {
        ringShown_ = true;
        // Sideways wins when both axes cross in one frame. The vertical axis grows upwards while
        // window y grows downwards, so up (dy = 1) becomes (0, -1).
        move(dx != 0 ? glm::vec2(static_cast<float>(dx), 0.0f) : glm::vec2(0.0f, static_cast<float>(-dy)));
    } else if (Input::getKeyDown(KeyCode::Return)) {
        const eng::UiTree* tree = currentTree();
        if (eng::Button* b = focused.get(); b && tree && eng::UiAutomation::pressable(*tree, *b)) b->click();
    }
    placeRing();
}

// Null also when the focused button cannot be pressed now or has no slider on its own object; left
// and right then move the focus as usual.
eng::Slider* MenuKeys::focusedSlider() const {
    eng::Button* b = focused.get();
    const eng::UiTree* tree = currentTree();
    if (!b || !tree || !eng::UiAutomation::pressable(*tree, *b)) return nullptr;
    return b->gameObject().getComponent<eng::Slider>();
}

void MenuKeys::back() {
    const eng::UiTree* tree = currentTree();
    if (!tree) return;
    eng::Button* best = nullptr;
    const eng::UiNode* bestNode = nullptr;
    for (BackKey* key : eng::engine().findObjectsOfType<BackKey>()) {
        eng::Button* b = key->gameObject().getComponent<eng::Button>();
        if (!b || !eng::UiAutomation::pressable(*tree, *b)) continue;
        const eng::UiNode* node = tree->nodeOf(b->gameObject());
        // Compares node addresses, so this depends on the tree keeping its nodes in one array in
        // drawing order.
        if (!bestNode || node > bestNode) {  // later in the tree is drawn on top
            best = b;
            bestNode = node;
        }
    }
    // Clicked only after the loop, so a handler cannot disturb the list of objects being walked.
    if (best) best->click();
}

void MenuKeys::move(glm::vec2 direction) {
    const eng::UiTree* tree = currentTree();
    if (!tree) return;
    std::vector<eng::Button*> candidates;
    // A node whose object is not the button's own is skipped, so a button reached through several
    // nodes is a candidate once.
    for (const eng::UiNode& n : tree->nodes())
        if (n.button && n.object == &n.button->gameObject() && eng::UiAutomation::pressable(*tree, *n.button))
            candidates.push_back(n.button);
    if (candidates.empty()) return;
    eng::Button* from = focused.get();
    // With no usable focus the key press only places one, and its direction is ignored.
    if (!from || !eng::UiAutomation::pressable(*tree, *from)) {
        focused = candidates.front();  // the first button of what is on top: PLAY, a panel's first
        return;
    }
    const glm::vec2 origin = centreOf(*from);
    eng::Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (eng::Button* c : candidates) {
        if (c == from) continue;
        const glm::vec2 d = centreOf(*c) - origin;
        const float along = glm::dot(d, direction);
        // Drops buttons behind or level with the current one; the pixel of slack keeps a row's
        // small misalignments from counting as up or down.
        if (along <= 1.0f) continue;
        // Straight ahead wins over a nearer button off to the side.
        const float across = std::abs(direction.x * d.y - direction.y * d.x);
        // Moving right, a button at (100, 0) scores 100 while a nearer one at (60, 30) scores 60 +
        // 2 * 30 = 120, so the first is taken.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    // With nothing ahead the focus stays where it is; it does not wrap round.
    if (best) focused = best;
}

void MenuKeys::placeRing() {
    eng::GameObject* ring = ring_.get();
    if (!ring) return;
    eng::Button* b = focused.get();
    const eng::RectTransform* rt = b ? b->gameObject().getComponent<eng::RectTransform>() : nullptr;
    const bool show = ringShown_ && rt && b->isActiveAndEnabled();
    // Switches the ring only on a change, not every frame.
    if (ring->activeSelf() != show) ring->setActive(show);
    if (!show) return;
    const eng::UiRect r = rt->windowRect();
    const float w = kRingWidth, gap = 4.0f;
    // The ring lies outside the button by gap + w = 10 pixels a side: a 100 x 40 button at (50,
    // 50) gives lo (40, 40) and size (120, 60), and its bottom bar starts at y = 40 + 60 - 6 = 94.
    const glm::vec2 lo = r.min - glm::vec2(gap + w), size = r.size() + glm::vec2(2.0f * (gap + w));
    auto place = [ring](const char* side, glm::vec2 topLeft, glm::vec2 extent) {
        if (auto* bar = ring->find(side))
            if (auto* brt = bar->getComponent<eng::RectTransform>()) {
                brt->sizeDelta = extent;
                // Window y runs down and anchored y runs up, hence the sign change.
                brt->anchoredPosition = glm::vec2(topLeft.x, -topLeft.y);
            }
    };
    place("Top", lo, {size.x, w});
    place("Bottom", {lo.x, lo.y + size.y - w}, {size.x, w});
    place("Left", lo, {w, size.y});
    place("Right", {lo.x + size.x - w, lo.y}, {w, size.y});
}
