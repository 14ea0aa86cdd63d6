#include "engine/audio/clip_synthesis.h"

#include <chrono>

namespace eng {

SynthesisedClips SynthesisedClips::build(const std::vector<ClipRecipe>& recipe) {
    const auto t0 = std::chrono::steady_clock::now();
    SynthesisedClips out;
    out.clips_.reserve(recipe.size());
    std::vector<AudioClipPtr> first, later;
    for (const ClipRecipe& r : recipe) {
        out.clips_.push_back(AudioClip::deferred(r.name, r.channels, r.make, false));
        (r.later ? later : first).push_back(out.clips_.back());
    }
    // One worker, in the recipe's order: a thread a clip would take the cores the first frame is
    // drawn on (a software rasteriser draws on every core), and the long music clips dominate
    // either way. A clip read before the worker reaches it is made by its reader.
    if (!recipe.empty())
        out.worker_ = std::async(std::launch::async, [first, later] {
                          for (const AudioClipPtr& c : first) c->samples();
                          for (const AudioClipPtr& c : later) c->samples();
                      }).share();
    out.buildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return out;
}

AudioClipPtr SynthesisedClips::find(const std::string& name) const {
    for (const AudioClipPtr& c : clips_)
        if (c && c->name() == name) return c;
    return nullptr;
}

}  // namespace eng
