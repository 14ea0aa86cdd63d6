#include "game/core/screen_notice.h"

#include <algorithm>

#include "engine/scene/component.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"

namespace {

constexpr const char* kRootName = "Notices";
// Above the advert views' canvases, the full-screen one included.
constexpr int kSortOrder = 40000;
// Top centre, right of where the big banner stands at the top left.
constexpr glm::vec2 kPosition{340.0f, -24.0f};
constexpr float kFontSize = 34.0f;
constexpr float kWidth = 1000.0f;

// Hides its notice once its time is up (real time: a paused game still clears it).
class NoticeTimer : public eng::Component {
    ENG_COMPONENT(NoticeTimer)
public:
    double secondsLeft = 0.0;  // 0: no time limit
    void update() override {
        if (secondsLeft <= 0.0) return;
        secondsLeft -= eng::engine().time().unscaledDeltaTime;
        if (secondsLeft <= 0.0) gameObject().setActive(false);
    }
};

eng::GameObject& root() {
    eng::Scene& persistent = eng::engine().scenes().persistentScene();
    if (eng::GameObject* existing = persistent.root(kRootName)) return *existing;
    eng::GameObject& go = persistent.create(kRootName);
    // Over every other canvas, adverts included: the player must be able to read it. Laid out in
    // the menus' 1920×1080 box inside the safe area, so no notch or corner cuts it.
    go.addComponent<eng::Canvas>().sortOrder = kSortOrder;
    go.addComponent<eng::RectTransform>().stretch();
    go.addComponent<eng::SafeAreaFrame>().referenceSize = {1920.0f, 1080.0f};
    return go;
}

eng::GameObject* find(const std::string& name) {
    eng::GameObject* r = eng::engine().scenes().persistentScene().root(kRootName);
    if (!r) return nullptr;
    for (const auto& child : r->children())
        if (child->name() == name) return child.get();
    return nullptr;
}

eng::GameObject& build(const std::string& name) {
    eng::GameObject& parent = root();
    eng::Scene& persistent = eng::engine().scenes().persistentScene();
    eng::GameObject& pill = persistent.create(name, &parent);
    auto& rt = pill.addComponent<eng::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 1.0f};
    rt.pivot = {0.5f, 1.0f};
    rt.anchoredPosition = kPosition;
    auto& shade = pill.addComponent<eng::Image>();
    shade.color = {0.10f, 0.04f, 0.06f, 0.88f};
    shade.cornerRadius = 24.0f;
    shade.raycastTarget = false;  // news, not a wall: taps go through to the screen below
    pill.addComponent<NoticeTimer>();
    eng::GameObject& label = persistent.create("Text", &pill);
    label.addComponent<eng::RectTransform>().stretch(18.0f);
    auto& text = label.addComponent<eng::Text>();
    text.fontSize = kFontSize;
    text.color = {1.0f, 0.86f, 0.55f, 1.0f};
    text.alignment = eng::TextAlign::MiddleCenter;
    text.style = eng::FontStyle::Bold;
    return pill;
}

}  // namespace

namespace ScreenNotice {

void show(const std::string& name, const std::string& text, double seconds) {
    eng::GameObject* pill = find(name);
    if (!pill) pill = &build(name);
    pill->setActive(true);
    if (auto* timer = pill->getComponent<NoticeTimer>()) timer->secondsLeft = seconds;
    eng::GameObject* label = pill->children().empty() ? nullptr : pill->children().front().get();
    if (auto* t = label ? label->getComponent<eng::Text>() : nullptr) {
        t->text = text;
        // Sized to the text, so a short notice is a small pill.
        const glm::vec2 size = eng::Text::measure(text, kFontSize, eng::FontStyle::Bold, kWidth - 36.0f);
        pill->getComponent<eng::RectTransform>()->sizeDelta = {std::max(size.x, 200.0f) + 60.0f,
                                                               std::max(size.y, kFontSize) + 40.0f};
    }
}

void hide(const std::string& name) {
    if (eng::GameObject* pill = find(name)) pill->setActive(false);
}

bool showing(const std::string& name) {
    eng::GameObject* pill = find(name);
    return pill && pill->activeSelf();
}

}  // namespace ScreenNotice
