/*
 * Hides the big banner when its object is destroyed, and does nothing if no mediation manager is
 * left.
 */
#include "game/monetization/big_banner_leaves_with_screen.h"

#include "game/monetization/monetization_manager.h"

namespace AdMediation {

void BigBannerLeavesWithScreen::onDestroy() {
    if (MonetizationManager* m = MonetizationManager::instance.get()) m->HideBigBanner();
}

}  // namespace AdMediation
