#pragma once
// Clips made in code: the game hands over a recipe (each clip's name, channel count and the
// function that synthesises its samples, see synth/synth_dsp.h) and gets the clips back at once,
// in the recipe's order. Their samples are made one after another on a single worker thread, off
// the start-up path and off the cores the first frame is drawn on. Entries marked `later` (music
// for a later scene) are made only when first asked for (AudioClip::prepare(), which playing the
// clip does), on a worker, after all the others. Reading a clip the worker has not reached yet
// makes it at once on the reader's thread.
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
    bool later = false;  // made when first asked for, once the other entries are done
};

class SynthesisedClips {
public:
    // Starts the worker and returns without waiting; reading a clip's samples waits for that clip
    // only (made by the worker, or by the reader when the worker has not reached it).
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
    std::shared_future<void> worker_;  // the worker making every entry in turn
    double buildSeconds_ = 0.0;
};

}  // namespace eng
