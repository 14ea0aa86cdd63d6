/*
 * Creates objects in a scene's tree and finds them by path, leaving everything below the root to
 * GameObject::find().
 */
#include "engine/scene/scene.h"

namespace eng {

Scene::~Scene() { roots_.clear(); }

GameObject& Scene::create(const std::string& name, GameObject* parent) {
    auto go = std::make_unique<GameObject>(name, *this);
    GameObject& ref = *go;
    if (parent) {
        ref.parent_ = parent;
        // Copied without notifications, as the new object has no components yet.
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(go));
    } else {
        roots_.push_back(std::move(go));
    }
    return ref;
}

GameObject* Scene::root(const std::string& name) const {
    for (auto& r : roots_)
        if (r->name() == name && r->alive()) return r.get();
    return nullptr;
}

GameObject* Scene::findPath(const std::string& path) const {
    size_t slash = path.find('/');
    // Without a slash, npos makes substr() take the whole path.
    GameObject* r = root(path.substr(0, slash));
    if (!r || slash == std::string::npos) return r;
    return r->find(path.substr(slash + 1));
}

}  // namespace eng
