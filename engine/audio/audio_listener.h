#pragma once
// AudioListener: the ears the spatial channels are heard with, at its object's position and turned
// with it (usually the player's camera). The one enabled last, of those active, hears; with none,
// a spatial channel is heard as it was when the last one went (as if at the ears, if it never had
// one).
#include "engine/scene/component.h"

namespace eng {

class AudioListener : public Component {
    ENG_COMPONENT(AudioListener)
public:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace eng
