#include "engine/audio/clip_synthesis.h"

#include <chrono>

namespace eng {

SynthesisedClips SynthesisedClips::build(const std::vector<ClipRecipe>& recipe) {
    const auto t0 = std::chrono::steady_clock::now();
    SynthesisedClips out;
    out.clips_.reserve(recipe.size());
    std::promise<void> firstDone;
    const std::shared_future<void> afterFirst = firstDone.get_future().share();
    std::vector<AudioClipPtr> first;
    for (const ClipRecipe& r : recipe) {
        // A later entry is made when first asked for, once the others are done, so it never
        // shares the cores with them (or with the first frame).
        out.clips_.push_back(r.later ? AudioClip::onRequest(r.name, r.channels, r.make, afterFirst)
                                     : AudioClip::deferred(r.name, r.channels, r.make, false));
        if (!r.later) first.push_back(out.clips_.back());
    }
    // One worker, in the recipe's order: a thread a clip would take the cores the first frame is
    // drawn on (a software rasteriser draws on every core), and the long music clips dominate
    // either way. A clip read before the worker reaches it is made by its reader.
    if (!recipe.empty())
        out.worker_ = std::async(std::launch::async, [first, done = std::move(firstDone)]() mutable {
                          for (const AudioClipPtr& c : first) {
                              try {
                                  c->samples();
                              } catch (...) {
                                  // Its reader makes it again, and meets the fault there.
                              }
                          }
                          done.set_value();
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
