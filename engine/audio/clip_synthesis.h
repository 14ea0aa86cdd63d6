#pragma once
// Clips made in code: the game hands over a recipe (each clip's name, channel count and the
// function that synthesises its samples, see synth/synth_dsp.h) and gets the clips back, made
// side by side, in the recipe's order.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng {

struct ClipRecipe {
    std::string name;
    int channels = 1;  // 2: interleaved stereo
    std::function<std::vector<float>()> make;
};

class SynthesisedClips {
public:
    // Runs every recipe entry on a thread of its own (each clip is independent).
    static SynthesisedClips build(const std::vector<ClipRecipe>& recipe);

    // In the recipe's order.
    const std::vector<AudioClipPtr>& all() const { return clips_; }
    const AudioClipPtr& at(size_t index) const { return clips_.at(index); }
    // By clip name; nullptr when there is none.
    AudioClipPtr find(const std::string& name) const;
    // Wall-clock seconds the build took.
    double buildSeconds() const { return buildSeconds_; }

private:
    std::vector<AudioClipPtr> clips_;
    double buildSeconds_ = 0.0;
};

}  // namespace eng
