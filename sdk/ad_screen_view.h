#pragma once
// The widgets an AdScreen draws with: a banner canvas above the game's own UI and, above that, the
// full-screen advert canvas whose panel takes every tap. Made in the persistent scene on first
// use, so they survive scene loads. Main thread only.
#include <map>
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace eng {
class Image;
class GameObject;
class Text;
}  // namespace eng

namespace sdk {

class AdScreen;
struct BannerSlot;

// The full-screen advert's own component: its close button is bound to "Advert.Close".
class Advert : public eng::Component {
    ENG_COMPONENT(Advert)
public:
    void Close();

protected:
    void bindOperations() override { bind("Close", &Advert::Close); }
};

class AdScreenView {
public:
    static constexpr int kBannerSortOrder = 30000;
    static constexpr int kFullScreenSortOrder = 30001;
    // Canvas units per size unit of an advert (the reference canvas is 1080 units tall, a
    // landscape phone about 480 size units).
    static constexpr float kUnitsPerDp = 2.25f;

    ~AdScreenView();
    void sync(const AdScreen& screen);

private:
    void build();
    eng::GameObject& makeBanner(const BannerSlot& slot);
    // "AdvertBanner1", "AdvertBigBanner2"...: the lowest number no live view of the kind uses.
    std::string freeBannerName(bool big) const;

    bool built_ = false;
    eng::Ref<eng::GameObject> bannerCanvas_;
    eng::Ref<eng::GameObject> fullScreenCanvas_;
    eng::Ref<eng::Text> title_;
    eng::Ref<eng::Text> tagline_;
    eng::Ref<eng::Text> source_;
    eng::Ref<eng::Image> card_;
    eng::Ref<eng::Text> countdown_;
    eng::Ref<eng::GameObject> countdownPill_;
    eng::Ref<eng::GameObject> closeButton_;
    std::map<const BannerSlot*, std::pair<std::weak_ptr<BannerSlot>, eng::Ref<eng::GameObject>>> banners_;
};

}  // namespace sdk
