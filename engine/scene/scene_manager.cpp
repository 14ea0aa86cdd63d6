/*
 * Swaps the active scene at a set point of the frame while a persistent scene stays alive beside
 * it. Load requests only leave a name in pendingName_ or a recipe in async_, and processPending()
 * acts on them later; loadSceneNow() skips that wait. All three ways end in activate(), which
 * destroys the old scene's objects before the new ones wake.
 */
#include "engine/scene/scene_manager.h"

#include "engine/platform/log.h"
#include "engine/scene/engine.h"

namespace eng {

// Live from the start, so components added to active objects there wake at once.
SceneManager::SceneManager(Engine& engine) : engine_(engine) { persistent_->live_ = true; }

std::vector<std::string> SceneManager::sceneNames() const {
    std::vector<std::string> out;
    out.reserve(builders_.size());
    for (const auto& [name, builder] : builders_) out.push_back(name);
    return out;
}

void SceneManager::registerScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

void SceneManager::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        log("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    // A later request in the same frame replaces this one.
    pendingName_ = name;
}

std::shared_ptr<const AsyncLoad> SceneManager::loadSceneAsync(const std::string& name) {
    auto status = std::make_shared<AsyncLoad>();
    status->sceneName = name;
    if (!hasScene(name)) {
        log("Scene '" + name + "' couldn't be loaded because it has not been registered");
        // This status is never advanced: progress stays 0 and isDone stays false.
        return status;
    }
    // Drops any asynchronous load still running, with its half-built scene; the status of that
    // load stays unfinished.
    async_ = std::make_unique<AsyncState>();
    async_->status = status;
    builders_[name](async_->recipe);
    async_->scene = std::make_unique<Scene>(name);
    return status;
}

void SceneManager::loadSceneNow(const std::string& name) {
    if (!hasScene(name)) {
        log("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    SceneRecipe recipe;
    builders_[name](recipe);
    activate(build(name, recipe, 0));
}

std::unique_ptr<Scene> SceneManager::build(const std::string& name, SceneRecipe& recipe, size_t firstStep) {
    auto scene = std::make_unique<Scene>(name);
    for (size_t i = firstStep; i < recipe.steps().size(); ++i) recipe.steps()[i].fn(*scene);
    return scene;
}

void SceneManager::processPending() {
    if (!pendingName_.empty()) {
        std::string name;
        // Emptied before building, so a loadScene() call made while the new scene wakes is kept
        // for the next round.
        name.swap(pendingName_);
        async_.reset();
        SceneRecipe recipe;
        builders_[name](recipe);
        activate(build(name, recipe, 0));
        return;
    }
    if (!async_) return;
    auto& steps = async_->recipe.steps();
    if (async_->nextStep < steps.size()) {
        steps[async_->nextStep].fn(*async_->scene);
        ++async_->nextStep;
        // With three steps the bar reads 0.3, 0.6, 0.9.
        async_->status->progress = 0.9f * static_cast<float>(async_->nextStep) / static_cast<float>(steps.size());
        return;
    }
    // Every step has run: the frame after the bar reached 0.9, the new scene takes over.
    auto state = std::move(async_);
    state->status->progress = 0.9f;
    activate(std::move(state->scene));
    // Set after activate(), so whoever sees isDone finds the new scene already awake.
    state->status->progress = 1.0f;
    state->status->isDone = true;
}

void SceneManager::activate(std::unique_ptr<Scene> scene) {
    if (active_) {
        // active_ is null while the old objects go, so handlers running then see no active scene.
        // The loop relies on destroyNow() taking the root out of roots_.
        std::unique_ptr<Scene> old = std::move(active_);
        while (!old->roots_.empty()) engine_.destroyNow(*old->roots_.back());
    }
    active_ = std::move(scene);
    // Must come before waking: attach() and refreshActive() send nothing for a scene that is not
    // live.
    active_->live_ = true;
    activeFrames_ = 0;
    ++activations_;
    // Snapshot: an awake may move its object to the persistent scene or create new roots.
    std::vector<Ref<GameObject>> roots;
    // Weak handles, so a root destroyed by an earlier awake reads null and is skipped.
    for (auto& r : active_->roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (GameObject* go = r.get()) go->awakeTree();
    engine_.subsystemsSceneActivated(*active_);
}

void SceneManager::dontDestroyOnLoad(GameObject& go) {
    if (&go.scene() == persistent_.get() && !go.parent()) return;
    // Only entries of roots_ are moved between scenes, so a child first becomes a root, keeping
    // its world pose.
    if (go.parent()) go.setParent(nullptr, true);
    auto& from = go.scene_->roots_;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->get() == &go) {
            persistent_->roots_.push_back(std::move(*it));
            from.erase(it);
            break;
        }
    go.setSceneRecursive(persistent_.get());
}

void SceneManager::unloadAll() {
    // Requests are dropped first, then the active scene goes before the persistent objects, which
    // therefore outlive it.
    async_.reset();
    pendingName_.clear();
    if (active_) {
        while (!active_->roots_.empty()) engine_.destroyNow(*active_->roots_.back());
        active_.reset();
    }
    while (!persistent_->roots_.empty()) engine_.destroyNow(*persistent_->roots_.back());
}

}  // namespace eng
