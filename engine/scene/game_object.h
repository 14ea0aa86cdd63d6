#pragma once
// GameObject: a named node of the scene tree with a transform and components.
// Objects are owned by their parent (or, at the root, by their scene); nothing is freed by hand:
// call eng::destroy() and the engine frees the object at the end of the frame.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/transform.h"

namespace eng {

class Scene;

class GameObject : public Tracked {
public:
    GameObject(std::string name, Scene& scene);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    // Layer index 0..31; names through eng::Layers.
    int layer() const { return layer_; }
    void setLayer(int l) {
        if (layer_ == l) return;
        layer_ = l;
        ++layerChanges_;
    }
    void setLayer(const std::string& layerName);
    // Changes of any object's layer so far: a count that only goes up, for whoever keeps
    // something that depends on layers (the physics world's pair filter).
    static uint64_t layerChanges() { return layerChanges_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // A descendant by path relative to this object ("Panel/OKbtn"), active or not.
    GameObject* find(const std::string& path) const;
    // Names from the scene root down, joined by '/'.
    std::string path() const;
    // Moves this object under `newParent` (nullptr: to its scene's root). With worldPositionStays
    // the world pose is kept, otherwise the local pose is.
    void setParent(GameObject* newParent, bool worldPositionStays = true);

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        static_cast<Component&>(ref).hooks_ = Component::hooksOf<T>();
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->alive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->alive()) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : getComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Adds an already-made component (a copy made by instantiate()).
    Component& addComponentCopy(std::unique_ptr<Component> c) {
        Component& ref = *c;
        attach(std::move(c));
        return ref;
    }

    bool destroyQueued() const { return destroyQueued_; }

private:
    friend class Scene;
    friend class Engine;
    friend class SceneManager;
    // Creates (and enables) every component below this object that is active, when its scene
    // goes live.
    void awakeTree();
    void attach(std::unique_ptr<Component> c);
    // Recomputes active-in-hierarchy below a parent whose state is `parentActive`, sending the
    // enable and disable notifications where it changed.
    void refreshActive(bool parentActive);
    void setSceneRecursive(Scene* s);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline uint64_t layerChanges_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    Scene* scene_;
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

using GameObjectRef = Ref<GameObject>;

// Queues the object (and everything below it) or the component for destruction at the end of
// the frame. Handles to it read as absent from then on.
void destroy(GameObject* go);
void destroy(Component* c);

// Layer names, shared by physics and rendering. "Default" is 0. The table is the current
// engine's (the built-in names when there is none); define() changes only that engine's.
struct Layers {
    static std::array<std::string, 32> defaults();
    static int nameToLayer(const std::string& name);  // -1 when unknown
    static std::string layerToName(int layer);
    static void define(int layer, const std::string& name);
    static unsigned mask(std::initializer_list<const char*> names);
};

}  // namespace eng
