#pragma once
// What the advert stand-ins put in front of the player, as a phone would: banner strips and
// big-banner boxes at their positions, and one full-screen advert at a time (interstitial,
// rewarded or app-open) with a countdown in real time and a close button.
//
// While a full-screen advert is up it covers the game the way the phone's advert activity does:
// it takes all input, the game's sound is muted and game time stands still (time scale 0). When it
// closes, the time scale and the sound come back exactly as the game last asked for them.
// Main thread only.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ad_game_cover.h"

namespace sdk {

class AdCore;
class AdScreenView;

enum class FullScreenFormat { Interstitial, Rewarded, AppOpen };
const char* formatName(FullScreenFormat f);

// Where a banner sits on screen.
enum class BannerPlacement { TopLeft, Top, TopRight, BottomLeft, Bottom, BottomRight };

struct FullScreenAdvert {
    FullScreenFormat format = FullScreenFormat::Interstitial;
    std::string network;  // "A" or "B", shown on the advert
    std::string unitId;
    float seconds = 5.0f;                  // countdown in real seconds; the close button appears when it ends
    std::function<void()> onCountdownEnd;  // main thread
    std::function<void(bool countdownDone)> onClosed;  // main thread, after the game is restored
};

// One banner view's state, shared by the SDK object (which loads it on the worker thread) and
// the screen (which draws it when it is loaded and shown).
struct BannerSlot {
    std::string network;
    std::string unitId;
    bool big = false;
    int width = 320;  // size units (density-independent pixels)
    int height = 50;
    BannerPlacement placement = BannerPlacement::Bottom;
    std::atomic<bool> loaded{false};
    std::atomic<bool> shown{false};
    bool visible() const { return loaded && shown; }
};

class AdScreen {
public:
    struct Stats {
        int interstitialsShown = 0;
        int rewardedShown = 0;
        int appOpenShown = 0;
    };

    explicit AdScreen(AdCore& core);
    ~AdScreen();
    AdScreen(const AdScreen&) = delete;
    AdScreen& operator=(const AdScreen&) = delete;

    // Puts a full-screen advert up; false (and nothing changes) when one is already showing.
    bool present(FullScreenAdvert advert);
    bool fullScreenShowing() const { return current_.has_value(); }
    std::optional<FullScreenFormat> currentFormat() const;
    float secondsLeft() const { return current_ ? current_->left : 0.0f; }
    bool closable() const { return current_ && current_->left <= 0.0f; }
    // The network ("A" or "B") of the advert on screen; empty when none is.
    std::string currentNetwork() const { return current_ ? current_->advert.network : std::string(); }
    // The close button: closes the advert once its countdown has ended. False if nothing closed.
    bool close();

    void addBanner(std::shared_ptr<BannerSlot> slot);
    std::vector<std::shared_ptr<BannerSlot>> banners() const;
    std::vector<std::shared_ptr<BannerSlot>> visibleBanners() const;

    // Keeps the game covered while an advert is up (see GameCover).
    void holdGameTime() { cover_.keepCovered(); }
    const GameCover& cover() const { return cover_; }
    // Runs the countdown on real time and keeps the drawn widgets in step.
    void frame(float realDt);

    const Stats& stats() const { return stats_; }

private:
    struct Showing {
        FullScreenAdvert advert;
        float left = 0.0f;
        bool countdownDone = false;
    };
    AdCore& core_;
    std::optional<Showing> current_;
    GameCover cover_;
    std::vector<std::weak_ptr<BannerSlot>> banners_;
    Stats stats_;
    std::unique_ptr<AdScreenView> view_;
};

}  // namespace sdk
