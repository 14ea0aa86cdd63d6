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
    muteChannels();
}

void GameCover::muteChannels() {
    for (eng::AudioSource* src : eng::engine().findObjectsOfType<eng::AudioSource>(true)) {
        auto it = std::find_if(channels_.begin(), channels_.end(),
                               [src](const Channel& c) { return c.source.get() == src; });
        if (it == channels_.end()) {
            channels_.push_back({eng::Ref<eng::AudioSource>(src), src->mute()});
            src->setMute(true);
        } else if (!src->mute()) {
            // The game unmuted it while covered: that is how it comes back.
            it->wasMuted = false;
            src->setMute(true);
        }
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
    muteChannels();
}

void GameCover::uncover() {
    if (!covered_) return;
    covered_ = false;
    eng::engine().time().timeScale = savedTimeScale_;
    for (Channel& c : channels_)
        if (eng::AudioSource* src = c.source.get()) src->setMute(c.wasMuted);
    channels_.clear();
}

}  // namespace sdk
