#pragma once
// How a full-screen advert covers the game, as the phone's advert screen does: game time stands
// still (time scale 0) and every audio channel is held silent. Whatever the game asks for while it
// is covered (a new time scale, a channel muted or unmuted, a new channel) is remembered and is
// what comes back when the cover lifts: the channels' own mute switches are never touched.
// Main thread only.
#include <vector>

#include "engine/scene/handle.h"

namespace eng {
class AudioSource;
}

namespace sdk {

class GameCover {
public:
    void cover();
    // Once a frame while covered: re-applies the cover over what the game changed meanwhile.
    void keepCovered();
    void uncover();
    bool covered() const { return covered_; }
    float savedTimeScale() const { return savedTimeScale_; }

private:
    void silenceChannels();
    bool covered_ = false;
    float savedTimeScale_ = 1.0f;
    std::vector<eng::Ref<eng::AudioSource>> channels_;
};

}  // namespace sdk
