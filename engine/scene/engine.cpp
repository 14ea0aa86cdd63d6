/*
 * Runs the world frame by frame and carries components from registration through waking, starting
 * and per-frame calls to destruction. New components wait in a side list until a compaction
 * between phases moves them into the lists the phases walk, so those lists hold still while hooks
 * run. Destruction is normally queued and carried out near the end of the frame, and entries for
 * dead components are skipped until the next sweep. Component hooks run through guarded(), so one
 * that throws is logged and the walk goes on. Lookups and instantiate() work on the object trees
 * of the current and the persistent scene.
 */
#include "engine/scene/engine.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/log.h"
#include "engine/platform/main_thread_executor.h"
#include "engine/scene/screen.h"

namespace eng {
namespace {
// Set by the constructor, so the engine made last is the current one.
Engine* g_current = nullptr;
// More would mean the frame took far longer than a step; the rest of the time is dropped.
constexpr int kMaxFixedStepsPerFrame = 8;
// One sequence for every engine, so that no two engines ever show the same components version.
std::atomic<unsigned long long> g_componentsVersions{0};
}  // namespace

Engine::Engine() : scenes_(*this), executor_(std::make_unique<MainThreadExecutor>()) {
    layerNames_ = Layers::defaults();
    screenSize_ = {Screen::widthWithoutEngine(), Screen::heightWithoutEngine()};
    componentsVersion_ = ++g_componentsVersions;
    g_current = this;
}

// The order matters: scenes are unloaded while this engine is still current and its subsystems
// exist, so hooks run by the unload can reach both. Routines are cleared again afterwards because
// such a hook may have started new ones.
Engine::~Engine() {
    routines_.clear();
    scenes_.unloadAll();
    routines_.clear();
    tweens_.clear();
    scheduler_.clear();
    subsystems_.clear();
    // If another engine has been made since, it stays current and the screen state is left alone.
    if (g_current == this) {
        g_current = nullptr;
        Screen::resetWithoutEngine();
    }
}

Engine* Engine::current() { return g_current; }

Engine& engine() {
    if (!g_current) {
        std::fputs("eng::engine() was called while no engine exists: create an eng::Engine first\n", stderr);
        std::abort();
    }
    return *g_current;
}

void logException(const Component& c, const char* what, const char* message) {
    log(std::string("Exception in ") + c.typeName() + "." + what + ": " + message);
}

// Order numbers start at 1 and are not reused, so they give the order of creation for the whole
// life of the engine. The component is counted at once but joins the phase lists only at the next
// compactComponents().
void Engine::registerComponent(Component& c) {
    c.order_ = ++registered_;
    addedComponents_.emplace_back(&c);
    componentsVersion_ = ++g_componentsVersions;
}

void Engine::noteComponentGone() {
    componentsDied_ = true;
    componentsVersion_ = ++g_componentsVersions;
}

// Awake runs once in a component's life, even when the component is disabled. Both flags are set
// before their hooks run, so a hook that leads back here does not run twice.
void Engine::awakeAndEnable(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        guarded(c, "Awake", [&] { c.awake(); });
    }
    // Tested again after awake(), which may have disabled or destroyed the component or
    // deactivated its object.
    if (c.alive() && c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy()) {
        c.enabledCalled_ = true;
        // Enabled is how a component comes to be started: it waits for the next start walk.
        if (!c.started_) queueStart(c);
        guarded(c, "OnEnable", [&] { c.onEnable(); });
    }
}

// OnDisable is sent only to a component whose OnEnable was called, so the two stay paired however
// many times this is reached.
void Engine::disable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    guarded(c, "OnDisable", [&] { c.onDisable(); });
}

void Engine::compactComponents() {
    // The frame loops skip dead entries, so the sweep waits until something has died. (A component
    // freed outside the engine, with a scene that was never loaded, goes at the next sweep.)
    if (componentsDied_) {
        componentsDied_ = false;
        for (auto* list : {&components_, &updating_, &lateUpdating_, &fixedUpdating_})
            list->erase(std::remove_if(list->begin(), list->end(), [](const Ref<Component>& r) { return !r; }),
                        list->end());
    }
    // Appending in the order of registration keeps every list sorted by creation.
    if (!addedComponents_.empty()) {
        for (auto& r : addedComponents_) {
            Component* c = r.get();
            if (!c) continue;
            if (c->hooks_ & kHookUpdate) updating_.push_back(r);
            if (c->hooks_ & kHookLateUpdate) lateUpdating_.push_back(r);
            if (c->hooks_ & kHookFixedUpdate) fixedUpdating_.push_back(r);
            // The move comes last because the phase lists above take copies of the same handle.
            components_.push_back(std::move(r));
        }
        addedComponents_.clear();
    }
}

namespace {
// Awake has run and it may get frame calls now.
inline bool runnable(const Component& c) { return c.awoken() && c.enabled() && c.gameObject().activeInHierarchy(); }
}  // namespace

namespace {
// The heap's order: the earliest made on top.
constexpr auto laterMade = [](const auto& a, const auto& b) { return a.order > b.order; };
}  // namespace

// A component disabled and enabled again before its start is queued twice; runStarts() skips the
// second entry because it is marked started by then.
void Engine::queueStart(Component& c) {
    toStart_.push_back({c.order_, Ref<Component>(&c)});
    std::push_heap(toStart_.begin(), toStart_.end(), laterMade);
}

void Engine::runStarts() {
    // As a walk over every component in the order made would: one enabled by a start before it
    // in that order waits for the next frame, one after it starts in this walk, and one made
    // during the walk waits too. Those not runnable now are queued again when next enabled.
    const uint64_t madeBefore = registered_;
    // The order number the walk has reached.
    uint64_t at = 0;
    while (!toStart_.empty()) {
        std::pop_heap(toStart_.begin(), toStart_.end(), laterMade);
        ToStart next = std::move(toStart_.back());
        toStart_.pop_back();
        Component* c = next.component.get();
        if (!c || c->started_) continue;
        // For example, with 10 components registered and the walk at 5, a start that enables
        // number 3 leaves it for the next frame, while number 7 still starts in this walk. Number
        // 11, made during the walk, waits.
        if (next.order < at || next.order > madeBefore) {
            startLater_.push_back(std::move(next));
            continue;
        }
        at = next.order;
        if (!runnable(*c)) continue;
        // Marked before the call, so a start() that throws is not tried again and the component
        // still gets its frame calls.
        c->started_ = true;
        guarded(*c, "Start", [&] { c->start(); });
    }
    // Put back only after the loop: an entry behind the walk would otherwise come straight to the
    // top again and the loop would not end.
    for (auto& later : startLater_) {
        toStart_.push_back(std::move(later));
        std::push_heap(toStart_.begin(), toStart_.end(), laterMade);
    }
    startLater_.clear();
}

void Engine::runUpdates() {
    runStarts();
    const size_t n = updating_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updating_[i].get();
        if (c && c->started_ && runnable(*c)) guarded(*c, "Update", [&] { c->update(); });
    }
}

// Turns the frame's scaled time into whole steps and keeps the remainder for later frames. With a
// step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over.
void Engine::runFixedSteps(float scaledDt) {
    fixedAccumulator_ += scaledDt;
    const float step = time_.fixedDeltaTime;
    int steps = 0;
    // The small tolerance lets a sum that rounding left just under a full step still count as one.
    while (fixedAccumulator_ + 1e-9 >= step && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        time_.fixedTime += step;
        const size_t n = fixedUpdating_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = fixedUpdating_[i].get();
            if (c && c->started_ && runnable(*c)) guarded(*c, "FixedUpdate", [&] { c->fixedUpdate(); });
        }
        // Two separate loops, so every subsystem has finished the step before any of them handles
        // its results.
        for (auto& s : subsystems_) s.ptr->fixedStep(step);
        for (auto& s : subsystems_) s.ptr->afterFixedStep();
    }
    // After a capped frame at most one step is carried over. With a step of 0.02, a frame of 0.5
    // runs 8 steps for 0.16, and the remaining 0.34 is cut to 0.02.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min<double>(fixedAccumulator_, step);
}

void Engine::runLateUpdates() {
    const size_t n = lateUpdating_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateUpdating_[i].get();
        if (c && c->started_ && runnable(*c)) guarded(*c, "LateUpdate", [&] { c->lateUpdate(); });
    }
}

void Engine::runFrame(float realDt) {
    if (realDt < 0.0f) realDt = 0.0f;
    time_.unscaledDeltaTime = realDt;
    time_.deltaTime = realDt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += realDt;
    ++time_.frameCount;
    // Compared at the end of the frame to tell whether a scene was activated during it.
    const long long activationsAtStart = scenes_.activations_;

    for (auto& s : subsystems_) s.ptr->beginFrame();
    scheduler_.runDue(time_.time);
    routines_.runDue(time_.time, time_.unscaledTime, time_.frameCount);
    // Makes components created by deferred calls, routines or input ready for this frame's start
    // and update. Starts run only in runUpdates(), so one created later in the frame may join a
    // list but gets no fixed or late update until it has started in the next frame.
    compactComponents();
    runUpdates();
    compactComponents();
    runFixedSteps(time_.deltaTime);
    compactComponents();
    runLateUpdates();
    for (auto& s : subsystems_) s.ptr->lateFrame();
    tweens_.update(time_.deltaTime, realDt);
    executor_->drain();
    scenes_.processPending();
    processDestroyQueue();
    compactComponents();
    for (auto& s : subsystems_) s.ptr->endFrame();
    for (auto& s : subsystems_) s.ptr->render();
    // A frame counts for the current scene when that scene was current all through it.
    if (scenes_.activeScene() && scenes_.activations_ == activationsAtStart) ++scenes_.activeFrames_;
}

// Compacting first brings in components registered since the last sweep. Disabled components and
// those on inactive objects are told too, as long as they have awoken.
void Engine::notifyQuit() {
    compactComponents();
    for (auto& r : components_)
        if (Component* c = r.get(); c && c->awoken_) guarded(*c, "OnApplicationQuit", [&] { c->onApplicationQuit(); });
}

// The state is stored before the hooks run, so they already read the new value from paused().
// Components on inactive objects are not told.
void Engine::notifyPause(bool paused) {
    paused_ = paused;
    compactComponents();
    for (auto& r : components_)
        if (Component* c = r.get(); c && c->awoken_ && c->gameObject().activeInHierarchy())
            guarded(*c, "OnApplicationPause", [&] { c->onApplicationPause(paused); });
}

// The flag keeps an object from being queued twice, however often its destruction is asked for.
void Engine::queueDestroy(GameObject& go) {
    if (go.destroyQueued_) return;
    go.destroyQueued_ = true;
    destroyObjects_.emplace_back(&go);
}

void Engine::queueDestroy(Component& c) { destroyComponents_.emplace_back(&c); }

// Sends the last hooks to the whole tree, children before their parent, and marks everything
// destroyed without freeing it. For each component the disable hook comes first, then its routines
// stop, including any that hook started, and then OnDestroy runs if it ever awoke.
void Engine::notifyDestroyed(GameObject& go) {
    for (size_t i = 0; i < go.children_.size(); ++i) notifyDestroyed(*go.children_[i]);
    for (auto& cp : go.components_) {
        Component& c = *cp;
        if (!c.alive()) continue;
        disable(c);
        routines_.stopAll(c);
        if (c.awoken_) guarded(c, "OnDestroy", [&] { c.onDestroy(); });
        c.markDestroyed();
        noteComponentGone();
    }
    go.markDestroyed();
}

void Engine::destroyNow(GameObject& go) {
    notifyDestroyed(go);
    // A root object is owned by its scene, any other by its parent.
    auto& owner = go.parent_ ? go.parent_->children_ : go.scene_->roots_;
    for (auto it = owner.begin(); it != owner.end(); ++it)
        if (it->get() == &go) {
            // Taken out of the list before it is freed, so the list no longer holds the object
            // when its destructor runs.
            std::unique_ptr<GameObject> doomed = std::move(*it);
            owner.erase(it);
            return;  // freed here
        }
}

void Engine::processDestroyQueue() {
    // Destroy notifications may queue more; run until the queues stay empty.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        // The queue is moved out before it is walked, so hooks that queue more destruction fill a
        // fresh list for the next round instead of changing this one.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            disable(*c);
            routines_.stopAll(*c);
            if (c->awoken_) guarded(*c, "OnDestroy", [&] { c->onDestroy(); });
            c->markDestroyed();
            noteComponentGone();
            auto& list = c->owner_->components_;
            // Frees the component, so this has to stay the last use of it.
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objs)
            if (GameObject* go = r.get()) destroyNow(*go);
    }
}

// The version changes here because lookups search the current scene, so a result cached before the
// switch may no longer hold.
void Engine::subsystemsSceneActivated(Scene& s) {
    componentsVersion_ = ++g_componentsVersions;
    for (auto& sub : subsystems_) sub.ptr->sceneActivated(s);
}

// The current scene comes first, so on equal names or tags its objects are found before persistent
// ones.
std::vector<Scene*> Engine::liveScenes() const {
    std::vector<Scene*> out;
    if (Scene* a = scenes_.activeScene()) out.push_back(a);
    out.push_back(scenes_.persistent_.get());
    return out;
}

namespace {
GameObject* findIn(GameObject& go, const std::string& name, bool includeInactive) {
    // An inactive object ends the search of its whole branch, since nothing below it can be active
    // in the hierarchy.
    if (!includeInactive && !go.activeInHierarchy()) return nullptr;
    // An object already marked destroyed is passed over, but its children are still searched.
    if (go.name() == name && go.alive()) return &go;
    for (auto& ch : go.children())
        if (auto* f = findIn(*ch, name, includeInactive)) return f;
    return nullptr;
}
void collectTagged(GameObject& go, const std::string& tag, std::vector<GameObject*>& out) {
    if (!go.activeInHierarchy()) return;
    if (go.compareTag(tag) && go.alive()) out.push_back(&go);
    for (auto& ch : go.children()) collectTagged(*ch, tag, out);
}
}  // namespace

GameObject* Engine::find(const std::string& name) const {
    // A name with a slash is taken as a path. The path lookup also returns inactive objects, so
    // activity is checked here.
    if (name.find('/') != std::string::npos) {
        GameObject* go = findPath(name);
        return go && go->activeInHierarchy() ? go : nullptr;
    }
    for (Scene* s : liveScenes())
        for (auto& r : s->roots())
            if (auto* f = findIn(*r, name, false)) return f;
    return nullptr;
}

GameObject* Engine::findIncludingInactive(const std::string& name) const {
    for (Scene* s : liveScenes())
        for (auto& r : s->roots())
            if (auto* f = findIn(*r, name, true)) return f;
    return nullptr;
}

GameObject* Engine::findPath(const std::string& path) const {
    for (Scene* s : liveScenes())
        if (auto* go = s->findPath(path)) return go;
    return nullptr;
}

GameObject* Engine::findWithTag(const std::string& tag) const {
    auto all = findGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (Scene* s : liveScenes())
        for (auto& r : s->roots()) collectTagged(*r, tag, out);
    return out;
}

namespace {
// Copies src's components and children into dst. Each source object and component is entered in
// `copies` with its copy, and the handles the copied components hold are noted in `handles`.
void copyTree(const GameObject& src, GameObject& dst, HandleCopyLog& handles, HandleCopyLog::Map& copies) {
    copies[src.lifeToken().get()] = {&src, &dst};
    dst.setTag(src.tag());
    dst.setLayer(src.layer());
    dst.transform().setLocalPosition(src.transform().localPosition());
    dst.transform().setLocalRotation(src.transform().localRotation());
    dst.transform().setLocalScale(src.transform().localScale());
    for (auto& c : src.components()) {
        if (!c->alive()) continue;
        std::unique_ptr<Component> copy;
        {
            // Recording covers only the clone() call, so just the handles copied from the source
            // component are noted for remapping.
            auto recording = handles.record();
            copy = c->clone();
        }
        if (!copy) {
            log(std::string("instantiate: ") + c->typeName() + " cannot be copied; left out of " + dst.name());
            continue;
        }
        // Entered while the copy's pointer is still held here; the next line gives the copy away
        // to its new object.
        copies[c->lifeToken().get()] = {c.get(), copy.get()};
        dst.addComponentCopy(std::move(copy));
    }
    for (auto& ch : src.children()) {
        if (!ch->alive()) continue;
        GameObject& d = dst.scene().create(ch->name(), &dst);
        // Setting a child active wakes nothing yet, because the root above it is kept inactive
        // until the whole tree is built.
        d.setActive(ch->activeSelf());
        copyTree(*ch, d, handles, copies);
    }
}
}  // namespace

// Builds the copy in three steps: the tree, then the handles inside it, then activation. The copy
// goes into the parent's scene, or without a parent into the current scene, or the persistent one
// when none is current. An original named "Door" gives "Door(Clone)".
GameObject& Engine::instantiate(const GameObject& original, GameObject* parent) {
    Scene& target = parent ? parent->scene() : (scenes_.activeScene() ? *scenes_.activeScene() : *scenes_.persistent_);
    GameObject& root = target.create(original.name() + "(Clone)", parent);
    // Built inactive so that every copy exists before the first of them wakes.
    root.setActive(false);
    HandleCopyLog handles;
    HandleCopyLog::Map copies;
    copyTree(original, root, handles, copies);
    // A handle into the source tree now reads the copy's matching object; others stay.
    handles.remap(copies);
    // Comes after the remap, so hooks that run on waking see handles to the copies. If the
    // original is itself inactive, the copy stays inactive.
    root.setActive(original.activeSelf());
    return root;
}

}  // namespace eng
