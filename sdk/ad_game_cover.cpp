#include "sdk/ad_game_cover.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/scene/engine.h"

namespace sdk {

void GameCover::cover() {
    if (covered_) return;
    covered_ = true;
    auto& t = eng::engine().time();
    savedTimeScale_ = t.timeScale;
    t.timeScale = 0.0f;
    channels_.clear();
    silenceChannels();
}

void GameCover::silenceChannels() {
    for (eng::AudioSource* src : eng::engine().findObjectsOfType<eng::AudioSource>(true)) {
        if (src->heldSilent()) continue;
        src->setHeldSilent(true);
        channels_.emplace_back(src);
    }
}

void GameCover::keepCovered() {
    if (!covered_) return;
    auto& t = eng::engine().time();
    if (t.timeScale != 0.0f) {
        // The game changed its pace while covered (a reward unpausing a level): that is the
        // pace to come back to.
        savedTimeScale_ = t.timeScale;
        t.timeScale = 0.0f;
    }
    silenceChannels();
}

void GameCover::uncover() {
    if (!covered_) return;
    covered_ = false;
    eng::engine().time().timeScale = savedTimeScale_;
    for (auto& c : channels_)
        if (eng::AudioSource* src = c.get()) src->setHeldSilent(false);
    channels_.clear();
}

}  // namespace sdk
