#pragma once
// OneShotEffect: removes its object once the effect on it has played out — when no particle
// system on the object or below it is playing any more, or at the latest after `maxLifetime`
// seconds of scaled time since the object became active. For effects spawned where something
// happened (a burst of blood, sparks) that nobody else keeps track of.
#include "engine/scene/component.h"

namespace eng {

class OneShotEffect : public Component {
    ENG_COMPONENT(OneShotEffect)
public:
    float maxLifetime = 5.0f;  // seconds, scaled

    void onEnable() override { age_ = 0.0f; }
    void lateUpdate() override;

private:
    float age_ = 0.0f;
};

}  // namespace eng
