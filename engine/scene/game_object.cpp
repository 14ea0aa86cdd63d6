/*
 * Keeps the object tree consistent when parents, active flags or components change, and passes the
 * engine the wake, enable and disable calls that follow. Each object sits in one owning list, its
 * parent's children_ or its scene's roots_. activeInHierarchy_ is a cached result of the chain
 * above, so setActive() and setParent() both end in refreshActive(). Those calls go out only while
 * the scene is live; awakeTree() makes up for the ones skipped before that. The layer name table
 * at the end turns names into indices and bit masks.
 */
#include "engine/scene/game_object.h"

#include <array>

#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"

namespace eng {

GameObject::GameObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() {
    // Components go before children, and everything reads absent before memory goes.
    markDestroyed();
    for (auto& c : components_) c->markDestroyed();
    components_.clear();
    children_.clear();
}

void GameObject::setLayer(const std::string& layerName) {
    int l = Layers::nameToLayer(layerName);
    // An unknown name gives -1 and leaves the layer as it was.
    if (l >= 0) setLayer(l);
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool was = activeInHierarchy_;
    bool now = parentActive && activeSelf_;
    // Stored before the notifications, so a handler that asks for the state sees the new one.
    activeInHierarchy_ = now;
    if (was != now && scene_->live()) {
        Engine& e = engine();
        // Indexed, with the size read again each time, because a handler may add components and
        // reallocate the vector.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (!c.alive()) continue;
            if (now) {
                e.awakeAndEnable(c);
            } else {
                e.disable(c);
                e.routines().stopAll(c);
            }
        }
    }
    // Passes the member, not `now`: a handler above may have switched this object again, and the
    // children must follow its latest state.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

void GameObject::awakeTree() {
    // Nothing below an inactive object can be active, so the whole branch is skipped;
    // refreshActive() wakes it when it is switched on in a live scene.
    if (!activeInHierarchy_) return;
    Engine& e = engine();
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->alive()) e.awakeAndEnable(*components_[i]);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->awakeTree();
}

void GameObject::setSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& ch : children_) ch->setSceneRecursive(s);
}

GameObject* GameObject::find(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        // The first living match wins at each level and there is no backtracking: with two
        // siblings named "Panel", only the first is searched.
        for (auto& ch : cur->children_)
            if (ch->name_ == part && ch->alive()) {
                next = ch.get();
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        // For "Panel/OKbtn" the first pass takes "Panel" and start becomes 6; the second finds no
        // slash, takes "OKbtn" and stops.
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ && (newParent || scene_)) return;
    // Starts at newParent itself, so making an object its own parent is refused too.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            log("setParent refused: " + name_ + " cannot be its own ancestor");
            return;
        }
    // Read before relinking, since afterwards these would be worked out through the new parent.
    glm::vec3 pos = transform_.position();
    glm::quat rot = transform_.rotation();
    glm::vec3 scale = transform_.lossyScale();

    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    std::unique_ptr<GameObject> self;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->get() == this) {
            self = std::move(*it);
            from.erase(it);
            break;
        }
    if (!self) return;
    Scene* target = newParent ? newParent->scene_ : scene_;
    auto& to = newParent ? newParent->children_ : target->roots_;
    parent_ = newParent;
    transform_.touch();  // the world pose now comes through another chain
    to.push_back(std::move(self));
    // Must precede refreshActive(), which asks the object's scene whether it is live.
    if (target != scene_) setSceneRecursive(target);

    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        glm::vec3 ps = newParent ? newParent->transform_.lossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent scale of -4 gives 2 / 4 * -1 = -0.5. The floor avoids
        // dividing by zero; on an axis where the parent's scale is 0, sign() makes the local scale
        // 0.
        transform_.setLocalScale(scale / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps));
    }
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // Set before registering and waking, so the component already has its object when its first
    // handlers run.
    ref.owner_ = this;
    components_.push_back(std::move(c));
    Engine& e = engine();
    e.registerComponent(ref);
    if (scene_->live() && activeInHierarchy_) e.awakeAndEnable(ref);
}

void destroy(GameObject* go) {
    // alive() reads the object, so the pointer may be null but must not refer to freed memory.
    if (go && go->alive()) engine().queueDestroy(*go);
}

void destroy(Component* c) {
    if (c && c->alive()) engine().queueDestroy(*c);
}

std::array<std::string, 32> Layers::defaults() {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}

namespace {
// The current engine's table; without an engine the built-in names (and define() is ignored).
std::array<std::string, 32>& layerNames() {
    if (Engine* e = Engine::current()) return e->layerNames();
    static std::array<std::string, 32> fallback;
    // Refilled on each call, so a name written through the returned reference is lost at the next
    // lookup.
    fallback = Layers::defaults();
    return fallback;
}
}  // namespace

int Layers::nameToLayer(const std::string& name) {
    auto& n = layerNames();
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && n[i] == name) return i;
    return -1;
}

std::string Layers::layerToName(int layer) { return layer >= 0 && layer < 32 ? layerNames()[layer] : std::string(); }

void Layers::define(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) layerNames()[layer] = name;
}

unsigned Layers::mask(std::initializer_list<const char*> names) {
    unsigned m = 0;
    for (const char* n : names) {
        int l = nameToLayer(n);
        // "Default" and "UI" give 1 | 32 = 33. Unknown names add no bit, and the unsigned 1 keeps
        // the shift valid for layer 31.
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

}  // namespace eng
