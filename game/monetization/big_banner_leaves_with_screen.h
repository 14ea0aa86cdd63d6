#pragma once
// On a screen that shows the big banner (the first scene, the loading screen, the main menu with
// its panels): when the screen goes away, its big banner goes with it. The next screen then
// starts clear and asks for the adverts it wants, so a big banner left over from the loading
// screen can never stand over the next screen's only way out.
#include "engine/scene/component.h"

namespace AdMediation {

class BigBannerLeavesWithScreen : public eng::Component {
    ENG_COMPONENT(BigBannerLeavesWithScreen)
public:
    void onDestroy() override;
};

}  // namespace AdMediation
