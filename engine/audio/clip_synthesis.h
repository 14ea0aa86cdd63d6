#pragma once
// Clips made in code: the game hands over a recipe (each clip's name, channel count and the
// function that synthesises its samples, see synth/synth_dsp.h) and gets the clips back at once,
// in the recipe's order. Their samples are made side by side on worker threads, off the start-up
// path; entries marked `later` (music for a later scene) are made after all the others, one at a
// time, so that they never compete with what start-up plays. Reading a clip early makes it at once.
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng {

struct ClipRecipe {
    std::string name;
    int channels = 1;  // 2: interleaved stereo
    std::function<std::vector<float>()> make;
    bool later = false;  // made once the other entries are done
};

class SynthesisedClips {
public:
    // Starts every entry not marked `later` on a thread of its own (each clip is independent)
    // and returns without waiting; reading a clip's samples waits for that clip.
    static SynthesisedClips build(const std::vector<ClipRecipe>& recipe);

    // In the recipe's order.
    const std::vector<AudioClipPtr>& all() const { return clips_; }
    const AudioClipPtr& at(size_t index) const { return clips_.at(index); }
    // By clip name; nullptr when there is none.
    AudioClipPtr find(const std::string& name) const;
    // Wall-clock seconds the build took: starting the work, not doing it.
    double buildSeconds() const { return buildSeconds_; }

private:
    std::vector<AudioClipPtr> clips_;
    std::shared_future<void> later_;  // the worker making the `later` entries
    double buildSeconds_ = 0.0;
};

}  // namespace eng
