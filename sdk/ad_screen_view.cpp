/*
 * Draws the state of an AdScreen with the engine's own UI widgets. sync() builds two canvases on
 * first use, one for banners and one for the full-screen advert, and afterwards brings the widgets
 * into line with the slots, format and countdown it reads from the screen. Control flows back by
 * one path: the close button is bound to Advert::Close, which asks the current runtime's screen to
 * close. The widgets live in the persistent scene, so the references to them are tested before use
 * in case the engine has already destroyed them.
 */
#include "sdk/ad_screen_view.h"

#include <cmath>
#include <string>

#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"
#include "sdk/ad_runtime.h"
#include "sdk/ad_screen.h"

namespace sdk {

// A press that comes early changes nothing, since AdScreen::close() refuses while the countdown
// runs; without a runtime the call does nothing either.
void Advert::Close() {
    if (AdRuntime* rt = AdRuntime::find()) rt->screen().close();
}

namespace {

// Anchors run from 0 to 1, left to right and bottom to top, so TopRight is {1, 1} and Bottom is
// {0.5, 0}. A value outside the enum falls back to bottom centre.
glm::vec2 anchorFor(BannerPlacement p) {
    switch (p) {
        case BannerPlacement::TopLeft:
            return {0.0f, 1.0f};
        case BannerPlacement::Top:
            return {0.5f, 1.0f};
        case BannerPlacement::TopRight:
            return {1.0f, 1.0f};
        case BannerPlacement::BottomLeft:
            return {0.0f, 0.0f};
        case BannerPlacement::Bottom:
            return {0.5f, 0.0f};
        case BannerPlacement::BottomRight:
            return {1.0f, 0.0f};
    }
    return {0.5f, 0.0f};
}

// Creates a text child of `parent` and returns the text so that the caller can restyle it; white
// and the stretch value of 8 are only starting points, which build() replaces for several labels.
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
    // Rounding up keeps the number above 0 while time is left: 4.2 seconds reads as 5 and 0.1 as
    // 1. At zero a rewarded advert gets its own text and the other formats an empty string.
    const int secs = static_cast<int>(std::ceil(screen.secondsLeft()));
    const bool rewarded = screen.currentFormat() == FullScreenFormat::Rewarded;
    if (secs > 0) return (rewarded ? "Reward in " : "Close in ") + std::to_string(secs);
    return rewarded ? "Reward earned" : "";
}

}  // namespace

// The widgets belong to the persistent scene, which goes with the engine, as does this view.
AdScreenView::~AdScreenView() = default;

// Runs once, from the first sync() that finds an engine. It keeps references to the widgets that
// sync() will change and creates their texts blank; the rest, such as the install label, are left
// as made here.
void AdScreenView::build() {
    built_ = true;
    eng::Scene& scene = eng::engine().scenes().persistentScene();

    eng::GameObject& banners = scene.create("AdvertBanners");
    banners.addComponent<eng::RectTransform>();
    banners.addComponent<eng::Canvas>().sortOrder = kBannerSortOrder;
    // Banners sit at the safe area's corners, never under a notch, at the scale the game's
    // screens use for their 1920×1080 layout.
    banners.addComponent<eng::SafeAreaFrame>().mode = eng::SafeAreaFrame::Mode::Stretch;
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
    // Created before the close button, whose binding needs this component as its target.
    auto& advert = panel.addComponent<Advert>();

    // A made-up product on a card, as a real advert would show one; its colour tells the format.
    eng::GameObject& card = scene.create("AdvertCard", &panel);
    card.addComponent<eng::RectTransform>().place({0.5f, 0.5f}, {1280.0f, 720.0f});
    auto& cardImg = card.addComponent<eng::Image>();
    cardImg.cornerRadius = 48.0f;
    card_ = &cardImg;
    title_ = &addLabel(scene, card, "AdvertTitle", "", 110.0f, eng::TextAlign::UpperCenter);
    title_->style = eng::FontStyle::Bold;
    title_->gameObject().getComponent<eng::RectTransform>()->stretch(60.0f);
    tagline_ = &addLabel(scene, card, "AdvertTagline", "", 52.0f, eng::TextAlign::MiddleCenter);
    eng::GameObject& install = scene.create("AdvertInstall", &card);
    install.addComponent<eng::RectTransform>().place({0.5f, 0.0f}, {520.0f, 130.0f}, {0.0f, 70.0f});
    auto& installImg = install.addComponent<eng::Image>();
    installImg.color = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
    installImg.cornerRadius = 65.0f;
    // Only decoration: with no button here and the raycast off, a tap is left to what lies behind.
    installImg.raycastTarget = false;
    auto& installText = addLabel(scene, install, "AdvertInstallLabel", "INSTALL", 56.0f, eng::TextAlign::MiddleCenter);
    installText.style = eng::FontStyle::Bold;
    installText.color = glm::vec4(0.1f, 0.1f, 0.15f, 1.0f);
    source_ = &addLabel(scene, panel, "AdvertSource", "", 34.0f, eng::TextAlign::LowerLeft);
    source_->gameObject().getComponent<eng::RectTransform>()->stretch(30.0f);
    source_->color = glm::vec4(0.7f, 0.72f, 0.8f, 1.0f);

    // The countdown and the close button keep to the safe area.
    eng::GameObject& safe = scene.create("AdvertSafe", &panel);
    safe.addComponent<eng::RectTransform>();
    safe.addComponent<eng::SafeAreaFrame>().mode = eng::SafeAreaFrame::Mode::Stretch;
    // The countdown sits where the close button will appear.
    eng::GameObject& pill = scene.create("AdvertCountdownPill", &safe);
    pill.addComponent<eng::RectTransform>().place({1.0f, 1.0f}, {320.0f, 100.0f}, {-40.0f, -40.0f});
    auto& pillImg = pill.addComponent<eng::Image>();
    pillImg.color = glm::vec4(0.0f, 0.0f, 0.0f, 0.55f);
    pillImg.cornerRadius = 50.0f;
    pillImg.raycastTarget = false;
    countdown_ = &addLabel(scene, pill, "AdvertCountdown", "", 42.0f, eng::TextAlign::MiddleCenter);
    countdownPill_ = &pill;

    eng::GameObject& close = scene.create("AdvertClose", &safe);
    close.addComponent<eng::RectTransform>().place({1.0f, 1.0f}, {220.0f, 110.0f}, {-40.0f, -40.0f});
    auto& closeBg = close.addComponent<eng::Image>();
    closeBg.color = glm::vec4(0.9f, 0.9f, 0.9f, 1.0f);
    closeBg.cornerRadius = 16.0f;
    // Bound by name, so the string has to change along with Advert::Close.
    close.addComponent<eng::Button>().setBinding(advert, "Close");
    addLabel(scene, close, "AdvertCloseLabel", "Close", 44.0f, eng::TextAlign::MiddleCenter).color =
        glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
    closeButton_ = &close;
    full.setActive(false);
}

// Finds the lowest number not used by a living banner of that kind: with AdvertBanner1 and
// AdvertBanner3 present it returns AdvertBanner2. Entries whose widget has gone are skipped, so
// their numbers come free again.
std::string AdScreenView::freeBannerName(bool big) const {
    const std::string base = big ? "AdvertBigBanner" : "AdvertBanner";
    for (int n = 1;; ++n) {
        const std::string name = base + std::to_string(n);
        bool taken = false;
        for (const auto& [slot, entry] : banners_)
            if (const eng::GameObject* go = entry.second.get(); go && go->name() == name) taken = true;
        if (!taken) return name;
    }
}

// Builds the widget for one slot and leaves it inactive; sync() turns it on when the slot is both
// loaded and shown. Size, placement and label are read only here, so later changes to those fields
// of the slot would not appear.
eng::GameObject& AdScreenView::makeBanner(const BannerSlot& slot) {
    eng::Scene& scene = eng::engine().scenes().persistentScene();
    const glm::vec2 size(slot.width * kUnitsPerDp, slot.height * kUnitsPerDp);
    // Each view has a name of its own, so a state dump shows every one of them.
    eng::GameObject& go = scene.create(freeBannerName(slot.big), bannerCanvas_.get());
    go.addComponent<eng::RectTransform>().place(anchorFor(slot.placement), size);
    auto& img = go.addComponent<eng::Image>();
    img.color = slot.big ? glm::vec4(0.95f, 0.78f, 0.25f, 1.0f) : glm::vec4(0.25f, 0.55f, 0.95f, 1.0f);
    img.raycastTarget = true;  // a tap on an advert is the advert's, not the game's
    const std::string label =
        "Advert · network " + slot.network + " · " + std::to_string(slot.width) + "×" + std::to_string(slot.height);
    addLabel(scene, go, "AdvertBannerLabel", label, slot.big ? 40.0f : 30.0f, eng::TextAlign::MiddleCenter).color =
        glm::vec4(0.05f, 0.05f, 0.1f, 1.0f);
    go.setActive(false);
    return go;
}

// Called from present(), close() and frame() of the screen. Banners are handled before the
// full-screen parts, so they stay current even when no advert is up and the function returns
// early.
void AdScreenView::sync(const AdScreen& screen) {
    if (!eng::Engine::current()) return;
    if (!built_) build();
    if (!bannerCanvas_ || !fullScreenCanvas_) return;  // torn down with the engine

    for (auto& slot : screen.banners()) {
        // The key is a bare address, which the allocator can hand out again after a slot is freed;
        // the weak pointer stored beside it tells whether the entry still belongs to a living
        // slot.
        auto it = banners_.find(slot.get());
        if (it != banners_.end() && it->second.first.expired()) {
            // A new slot where a dropped one lived: its widget goes first.
            if (auto* old = it->second.second.get()) eng::destroy(old);
            banners_.erase(it);
            it = banners_.end();
        }
        if (it == banners_.end())
            it = banners_
                     .insert_or_assign(slot.get(), std::make_pair(std::weak_ptr<BannerSlot>(slot),
                                                                  eng::Ref<eng::GameObject>(&makeBanner(*slot))))
                     .first;
        // The flags are atomics that may change on the worker thread, so they are polled here, and
        // setActive is called only on a difference.
        if (auto* go = it->second.second.get())
            if (go->activeSelf() != slot->visible()) go->setActive(slot->visible());
    }
    // Clears out widgets whose slots were dropped and not replaced. erase() returns the next
    // entry, which is why the iterator advances only in the other branch.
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
    // Texts and colours of the hidden advert stay as they were; the next present() calls sync()
    // again and refreshes them.
    if (!showing) return;
    const FullScreenFormat format = screen.currentFormat().value_or(FullScreenFormat::Interstitial);
    struct Look {
        const char* kind;
        const char* title;
        const char* tagline;
        glm::vec4 color;
    };
    static const Look kInterstitial{"Interstitial advert",
                                    "SAUSAGE KART",
                                    "Race your friends round the grill.\nFree to play!",
                                    {0.45f, 0.25f, 0.75f, 1.0f}};
    static const Look kRewarded{
        "Rewarded advert", "TOWER OF PANCAKES", "Watch to the end for your reward.", {0.13f, 0.6f, 0.4f, 1.0f}};
    static const Look kAppOpen{
        "Welcome back", "BURGER BUILDER", "Stack it high. Play it now!", {0.9f, 0.45f, 0.15f, 1.0f}};
    const Look& look = format == FullScreenFormat::Rewarded  ? kRewarded
                       : format == FullScreenFormat::AppOpen ? kAppOpen
                                                             : kInterstitial;
    if (auto* t = title_.get()) t->text = look.title;
    const bool rewardEarned = format == FullScreenFormat::Rewarded && screen.closable();
    if (auto* t = tagline_.get()) t->text = rewardEarned ? "Reward earned!" : look.tagline;
    if (auto* c = card_.get()) c->color = look.color;
    if (auto* s = source_.get()) s->text = std::string(look.kind) + " · network " + screen.currentNetwork();
    // For a finished rewarded advert this is "Reward earned", not an empty string, so the pill
    // also needs the closable() test below to make way for the button.
    const std::string countdown = countdownText(screen);
    if (auto* c = countdown_.get()) c->text = countdown;
    // The pill gives way to the close button when the countdown ends.
    const bool showPill = !countdown.empty() && !screen.closable();
    if (auto* p = countdownPill_.get())
        if (p->activeSelf() != showPill) p->setActive(showPill);
    if (auto* b = closeButton_.get())
        if (b->activeSelf() != screen.closable()) b->setActive(screen.closable());
}

}  // namespace sdk
