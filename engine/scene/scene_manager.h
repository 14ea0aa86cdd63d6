#pragma once
// Scenes by name. Every change takes effect in the frame's scene-change phase, after the
// current frame's handlers have returned.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace eng {

class Engine;

// Progress of an asynchronous load: 0 → 0.9 while the builder's steps run (one per frame),
// then the new scene replaces the current one and isDone turns true.
struct AsyncLoad {
    std::string sceneName;
    float progress = 0.0f;
    bool isDone = false;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);

    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return builders_.count(name) != 0; }
    // Every registered scene's name, sorted.
    std::vector<std::string> sceneNames() const;

    // Replaces the current scene with `name` after this frame's handlers return.
    // Unknown names are logged and ignored.
    void loadScene(const std::string& name);
    std::shared_ptr<const AsyncLoad> loadSceneAsync(const std::string& name);
    // Builds and activates a scene at once (start-up, tests).
    void loadSceneNow(const std::string& name);

    Scene* activeScene() const { return active_.get(); }
    // Whole frames run with the current scene current: 0 in the frame it became current (its
    // components have woken but not started), 1 once its first frame has run.
    long long activeSceneFrames() const { return activeFrames_; }
    std::string activeSceneName() const { return active_ ? active_->name() : std::string(); }
    Scene& persistentScene() { return *persistent_; }
    // Moves a root object to the persistent scene so it survives every load.
    void dontDestroyOnLoad(GameObject& go);

    // Frame loop: applies a pending change or advances an asynchronous load.
    void processPending();
    bool changePending() const { return !pendingName_.empty() || async_ != nullptr; }
    // Destroys every scene (application end).
    void unloadAll();

private:
    friend class Engine;
    std::unique_ptr<Scene> build(const std::string& name, SceneRecipe& recipe, size_t firstStep);
    void activate(std::unique_ptr<Scene> scene);

    Engine& engine_;
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    std::string pendingName_;
    long long activeFrames_ = 0;
    long long activations_ = 0;  // scenes made current so far

    struct AsyncState {
        std::shared_ptr<AsyncLoad> status;
        SceneRecipe recipe;
        std::unique_ptr<Scene> scene;
        size_t nextStep = 0;
    };
    std::unique_ptr<AsyncState> async_;
};

}  // namespace eng
