#pragma once
// Scene: the root objects of one loaded scene. Built by name from registered builders
// (see SceneManager); the engine's persistent scene holds objects that survive every load.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"

namespace eng {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // A new root object, or a child of `parent` (which must belong to this scene).
    GameObject& create(const std::string& name, GameObject* parent = nullptr);
    // A root object by name, active or not.
    GameObject* root(const std::string& name) const;
    // An object by path from the root ("Canvas/PausePanel"), active or not.
    GameObject* findPath(const std::string& path) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Live: its objects get lifecycle calls. A scene being built by an asynchronous load is not.
    bool live() const { return live_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneManager;
    std::string name_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// The steps that build a scene; an asynchronous load runs one step per frame.
class SceneRecipe {
public:
    using Step = std::function<void(Scene&)>;
    void step(std::string label, Step fn) { steps_.push_back({std::move(label), std::move(fn)}); }
    struct Entry {
        std::string label;
        Step fn;
    };
    const std::vector<Entry>& steps() const { return steps_; }

private:
    std::vector<Entry> steps_;
};
using SceneBuilder = std::function<void(SceneRecipe&)>;

}  // namespace eng
