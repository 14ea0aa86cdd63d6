/*
 * Keeps the one full-screen advert and the list of banner slots, and lets the view draw both.
 * present() fills current_ and covers the game, frame() runs the countdown, and close() works only
 * once that has reached zero, then uncovers the game. Banner slots are held weakly, so being
 * listed here does not keep a banner alive.
 */
#include "sdk/ad_screen.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "sdk/ad_runtime.h"
#include "sdk/ad_screen_view.h"

namespace sdk {

const char* formatName(FullScreenFormat f) {
    switch (f) {
        case FullScreenFormat::Interstitial:
            return "interstitial";
        case FullScreenFormat::Rewarded:
            return "rewarded";
        case FullScreenFormat::AppOpen:
            return "appOpen";
    }
    return "?";
}

AdScreen::AdScreen(AdCore& core) : core_(core), view_(std::make_unique<AdScreenView>()) {}

// Defined here because the header only forward-declares AdScreenView, and unique_ptr needs the
// complete type to delete it.
AdScreen::~AdScreen() = default;

std::optional<FullScreenFormat> AdScreen::currentFormat() const {
    if (!current_) return std::nullopt;
    return current_->advert.format;
}

bool AdScreen::present(FullScreenAdvert advert) {
    if (current_) return false;
    Showing s;
    // Read before the advert is moved away; a negative length becomes 0, which makes the advert
    // closable at once.
    s.left = std::max(0.0f, advert.seconds);
    s.advert = std::move(advert);
    switch (s.advert.format) {
        case FullScreenFormat::Interstitial:
            ++stats_.interstitialsShown;
            break;
        case FullScreenFormat::Rewarded:
            ++stats_.rewardedShown;
            break;
        case FullScreenFormat::AppOpen:
            ++stats_.appOpenShown;
            break;
    }
    eng::log(std::string("Ads: showing ") + formatName(s.advert.format) + " from network " + s.advert.network + " (" +
             s.advert.unitId + ")");
    current_ = std::move(s);
    cover_.cover();
    view_->sync(*this);
    return true;
}

bool AdScreen::close() {
    if (!closable()) return false;
    Showing done = std::move(*current_);
    // Cleared before onClosed runs, so the callback can present another advert without being
    // refused.
    current_.reset();
    cover_.uncover();
    view_->sync(*this);
    eng::log(std::string("Ads: closed ") + formatName(done.advert.format));
    if (done.advert.onClosed) done.advert.onClosed(done.countdownDone);
    return true;
}

void AdScreen::addBanner(std::shared_ptr<BannerSlot> slot) {
    banners_.erase(std::remove_if(banners_.begin(), banners_.end(), [](auto& w) { return w.expired(); }),
                   banners_.end());
    banners_.push_back(slot);
}

std::vector<std::shared_ptr<BannerSlot>> AdScreen::banners() const {
    std::vector<std::shared_ptr<BannerSlot>> out;
    for (auto& w : banners_)
        if (auto s = w.lock()) out.push_back(std::move(s));
    return out;
}

std::vector<std::shared_ptr<BannerSlot>> AdScreen::visibleBanners() const {
    std::vector<std::shared_ptr<BannerSlot>> out;
    for (auto& s : banners())
        if (s->visible()) out.push_back(s);
    return out;
}

void AdScreen::frame(float realDt) {
    if (current_) {
        // With 0.01 left and a step of 0.016 this gives 0, and countdownDone then keeps
        // onCountdownEnd to a single call.
        current_->left = std::max(0.0f, current_->left - realDt);
        if (current_->left <= 0.0f && !current_->countdownDone) {
            current_->countdownDone = true;
            if (current_->advert.onCountdownEnd) current_->advert.onCountdownEnd();
        }
    }
    view_->sync(*this);
}

}  // namespace sdk
