#include "sdk/ad_screen_view.h"

#include <cmath>
#include <string>

#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "sdk/ad_runtime.h"
#include "sdk/ad_screen.h"

namespace sdk {

void Advert::Close() {
    if (AdRuntime* rt = AdRuntime::find()) rt->screen().close();
}

namespace {

glm::vec2 anchorFor(BannerPlacement p) {
    switch (p) {
        case BannerPlacement::TopLeft: return {0.0f, 1.0f};
        case BannerPlacement::Top: return {0.5f, 1.0f};
        case BannerPlacement::TopRight: return {1.0f, 1.0f};
        case BannerPlacement::BottomLeft: return {0.0f, 0.0f};
        case BannerPlacement::Bottom: return {0.5f, 0.0f};
        case BannerPlacement::BottomRight: return {1.0f, 0.0f};
    }
    return {0.5f, 0.0f};
}

eng::Text& addLabel(eng::Scene& scene, eng::GameObject& parent, const std::string& name, const std::string& text,
                    float size, eng::TextAlign align) {
    eng::GameObject& go = scene.create(name, &parent);
    go.addComponent<eng::RectTransform>().stretch(8.0f);
    auto& t = go.addComponent<eng::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = align;
    t.color = glm::vec4(1.0f);
    return t;
}

std::string countdownText(const AdScreen& screen) {
    const int secs = static_cast<int>(std::ceil(screen.secondsLeft()));
    const bool rewarded = screen.currentFormat() == FullScreenFormat::Rewarded;
    if (secs > 0) return (rewarded ? "Reward in " : "Close in ") + std::to_string(secs);
    return rewarded ? "Reward earned" : "";
}

}  // namespace

// The widgets belong to the persistent scene, which goes with the engine, as does this view.
AdScreenView::~AdScreenView() = default;

void AdScreenView::build() {
    built_ = true;
    eng::Scene& scene = eng::engine().scenes().persistentScene();

    eng::GameObject& banners = scene.create("AdvertBanners");
    banners.addComponent<eng::RectTransform>();
    banners.addComponent<eng::Canvas>().sortOrder = kBannerSortOrder;
    bannerCanvas_ = &banners;

    eng::GameObject& full = scene.create("AdvertFullScreen");
    full.addComponent<eng::RectTransform>();
    full.addComponent<eng::Canvas>().sortOrder = kFullScreenSortOrder;
    fullScreenCanvas_ = &full;

    // The panel covers the window and takes every tap, as the phone's advert screen does.
    eng::GameObject& panel = scene.create("Advert", &full);
    panel.addComponent<eng::RectTransform>().stretch();
    auto& bg = panel.addComponent<eng::Image>();
    bg.color = glm::vec4(0.08f, 0.09f, 0.14f, 1.0f);
    bg.raycastTarget = true;
    auto& advert = panel.addComponent<Advert>();

    title_ = &addLabel(scene, panel, "AdvertTitle", "", 72.0f, eng::TextAlign::MiddleCenter);
    countdown_ = &addLabel(scene, panel, "AdvertCountdown", "", 40.0f, eng::TextAlign::UpperLeft);

    eng::GameObject& close = scene.create("AdvertClose", &panel);
    close.addComponent<eng::RectTransform>().place({1.0f, 1.0f}, {220.0f, 110.0f}, {-40.0f, -40.0f});
    auto& closeBg = close.addComponent<eng::Image>();
    closeBg.color = glm::vec4(0.9f, 0.9f, 0.9f, 1.0f);
    closeBg.cornerRadius = 16.0f;
    close.addComponent<eng::Button>().setBinding(advert, "Close");
    addLabel(scene, close, "AdvertCloseLabel", "Close", 44.0f, eng::TextAlign::MiddleCenter).color =
        glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
    closeButton_ = &close;
    full.setActive(false);
}

eng::GameObject& AdScreenView::makeBanner(const BannerSlot& slot) {
    eng::Scene& scene = eng::engine().scenes().persistentScene();
    const glm::vec2 size(slot.width * kUnitsPerDp, slot.height * kUnitsPerDp);
    eng::GameObject& go = scene.create(slot.big ? "AdvertBigBanner" : "AdvertBanner", bannerCanvas_.get());
    go.addComponent<eng::RectTransform>().place(anchorFor(slot.placement), size);
    auto& img = go.addComponent<eng::Image>();
    img.color = slot.big ? glm::vec4(0.95f, 0.78f, 0.25f, 1.0f) : glm::vec4(0.25f, 0.55f, 0.95f, 1.0f);
    img.raycastTarget = true;  // a tap on an advert is the advert's, not the game's
    const std::string label = "Advert · network " + slot.network + " · " + std::to_string(slot.width) + "×" +
                              std::to_string(slot.height);
    addLabel(scene, go, "AdvertBannerLabel", label, slot.big ? 40.0f : 30.0f, eng::TextAlign::MiddleCenter).color =
        glm::vec4(0.05f, 0.05f, 0.1f, 1.0f);
    go.setActive(false);
    return go;
}

void AdScreenView::sync(const AdScreen& screen) {
    if (!eng::Engine::current()) return;
    if (!built_) build();
    if (!bannerCanvas_ || !fullScreenCanvas_) return;  // torn down with the engine

    for (auto& slot : screen.banners()) {
        auto it = banners_.find(slot.get());
        if (it != banners_.end() && it->second.first.expired()) {
            // A new slot where a dropped one lived: its widget goes first.
            if (auto* old = it->second.second.get()) eng::destroy(old);
            banners_.erase(it);
            it = banners_.end();
        }
        if (it == banners_.end())
            it = banners_.insert_or_assign(slot.get(), std::make_pair(std::weak_ptr<BannerSlot>(slot),
                                                                      eng::Ref<eng::GameObject>(&makeBanner(*slot))))
                     .first;
        if (auto* go = it->second.second.get())
            if (go->activeSelf() != slot->visible()) go->setActive(slot->visible());
    }
    for (auto it = banners_.begin(); it != banners_.end();) {
        if (it->second.first.expired()) {
            if (auto* go = it->second.second.get()) eng::destroy(go);
            it = banners_.erase(it);
        } else {
            ++it;
        }
    }

    const bool showing = screen.fullScreenShowing();
    if (fullScreenCanvas_->activeSelf() != showing) fullScreenCanvas_->setActive(showing);
    if (!showing) return;
    if (auto* t = title_.get()) {
        const char* kind = screen.currentFormat() == FullScreenFormat::Rewarded      ? "Rewarded advert"
                           : screen.currentFormat() == FullScreenFormat::AppOpen ? "Welcome back: advert"
                                                                                 : "Advert";
        t->text = kind;
    }
    if (auto* c = countdown_.get()) c->text = countdownText(screen);
    if (auto* b = closeButton_.get())
        if (b->activeSelf() != screen.closable()) b->setActive(screen.closable());
}

}  // namespace sdk
