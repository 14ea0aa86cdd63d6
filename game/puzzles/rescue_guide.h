#pragma once
// The rescue's progress as the player sees it, in the rescue levels: this component sits on the
// root of the paper targets, which only those levels wake when play begins.
//
// One guidance marker at a time. While the player holds no paper still to be used, it points at
// the next paper not found yet, in the codes' order (pillow, first drawer, fridge, cupboard,
// wooden box), whatever order the player searches in; while the player holds one, or a friend
// waits in the open van, it points at the van; once all five friends are out, at nothing. The
// HUD's count says how many friends are out.
#include <array>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/ui/text.h"

class RescueGuide : public eng::Component {
    ENG_COMPONENT(RescueGuide)
public:
    static constexpr int kNothing = -1;
    static constexpr int kVan = 5;
    using PerCode = std::array<bool, 5>;  // in the codes' order

    // What the marker points at: kNothing, the paper of chain spot 0 to 4, or kVan.
    static int Pick(const PerCode& found, const PerCode& freed);
    // The HUD's count: "FRIENDS 2/5".
    static std::string CountLabel(int freed);

    eng::Ref<eng::GameObject> FriendsPlate;  // shown while the guide runs
    eng::Ref<eng::Text> FriendsText;

    void onEnable() override;
    void update() override;
    void onDisable() override;

private:
    void point(int target);

    int pointed_ = -2;  // what the markers were last switched to; -2: not yet
    int counted_ = -1;  // what the count last showed
};
