#include "engine/audio/clip_synthesis.h"

#include <chrono>
#include <future>

namespace eng {

SynthesisedClips SynthesisedClips::build(const std::vector<ClipRecipe>& recipe) {
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::future<AudioClipPtr>> jobs;
    jobs.reserve(recipe.size());
    for (const ClipRecipe& r : recipe)
        jobs.push_back(std::async(std::launch::async, [&r] {
            return AudioClipPtr(
                std::make_shared<AudioClip>(r.name, r.channels, r.make ? r.make() : std::vector<float>{}));
        }));
    SynthesisedClips out;
    out.clips_.reserve(recipe.size());
    for (auto& job : jobs) out.clips_.push_back(job.get());
    out.buildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return out;
}

AudioClipPtr SynthesisedClips::find(const std::string& name) const {
    for (const AudioClipPtr& c : clips_)
        if (c && c->name() == name) return c;
    return nullptr;
}

}  // namespace eng
