#pragma once
// The engine context: clocks, scenes, deferred calls, routines, tweens and the services plugged
// into the frame loop. One instance at a time (the program's, or a test's); reach it through
// eng::engine().
//
// One frame, in order:
//   input (Subsystem::beginFrame) → deferred calls and routines due → start, then update
//   (scaled time) → fixed steps (fixedUpdate, Subsystem::fixedStep, afterFixedStep: trigger and
//   collision events) → lateUpdate → Subsystem::lateFrame → tweens → main-thread executor →
//   pending scene change → destroy queue → Subsystem::endFrame → render.
// Components added during a phase join at the next one; destroyed ones leave at the destroy queue.
#include <array>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/scene/automation.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/subsystem.h"
#include "engine/time/routine.h"
#include "engine/time/scheduler.h"
#include "engine/time/time.h"
#include "engine/time/tween.h"

namespace eng {

class MainThreadExecutor;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    Time& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }
    SceneManager& scenes() { return scenes_; }
    MainThreadExecutor& executor() { return *executor_; }
    Automation& automation() { return automation_; }
    // Whether the program runs without a window (no GL is touched).
    bool headless() const { return headless_; }
    void setHeadless(bool h) { headless_ = h; }

    // --- the world's own settings; a fresh engine starts from the defaults ---
    // The drawable size in pixels (see screen.h).
    glm::ivec2 screenSize() const { return screenSize_; }
    void setScreenSize(glm::ivec2 size) { screenSize_ = glm::max(size, glm::ivec2(1)); }
    // The 32 layer names (see Layers in game_object.h).
    std::array<std::string, 32>& layerNames() { return layerNames_; }
    // Per-type state of this world (a service type's single instance, say): made on first use,
    // gone with the engine, so one engine's leftovers never reach the next.
    template <class State>
    State& typeState(std::type_index owner) {
        auto& slot = typeStates_[{owner, std::type_index(typeid(State))}];
        if (!slot) slot = std::make_shared<State>();
        return *static_cast<State*>(slot.get());
    }

    // Services, owned by the engine, found by type. Added in the order their hooks run.
    template <class T, class... Args>
    T& addSubsystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        subsystems_.push_back({std::type_index(typeid(T)), std::move(s)});
        return ref;
    }
    template <class T>
    T* subsystem() const {
        for (auto& s : subsystems_)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.ptr.get());
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.ptr.get())) return t;
        return nullptr;
    }

    // Runs one frame of `realDt` real seconds; game time advances by realDt × timeScale.
    void runFrame(float realDt);
    // Sends onApplicationQuit to every live component (saves happen here).
    void notifyQuit();
    // Background (true) / foreground (false): onApplicationPause to every live component.
    void notifyPause(bool paused);
    bool paused() const { return paused_; }

    // True the first time this engine is shown `message`: for faults logged once, however often
    // they happen.
    bool firstTime(const std::string& message) { return reported_.insert(message).second; }

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Finding objects in the current and the persistent scene.
    GameObject* find(const std::string& name) const;  // active in the hierarchy only
    GameObject* findIncludingInactive(const std::string& name) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) const;
    // By path from a root ("Canvas/PausePanel"), active or not.
    GameObject* findPath(const std::string& path) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (Scene* s : liveScenes())
            for (auto& root : s->roots())
                if (auto* t = root->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : liveScenes())
            for (auto& root : s->roots()) root->getComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    std::vector<Scene*> liveScenes() const;
    size_t componentCount() const { return components_.size() + addedComponents_.size(); }
    // Changes whenever a component is made or destroyed, or another scene becomes current: a
    // lookup cached under one value still holds while the value is unchanged.
    unsigned long long componentsVersion() const { return componentsVersion_; }

    // Copies an object tree (components that can be cloned are copied) under `parent`, or at the
    // root of the current scene.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);

    // --- used by GameObject, Component and SceneManager ---
    void registerComponent(Component& c);
    void queueDestroy(GameObject& go);
    void queueDestroy(Component& c);
    // Destroys at once, with the disable and destroy notifications (scene unload).
    void destroyNow(GameObject& go);
    void awakeAndEnable(Component& c);
    void disable(Component& c);
    // Runs `fn`, logging and swallowing any exception so that none escapes the frame loop.
    template <class Fn>
    void guarded(const Component& c, const char* what, Fn&& fn);
    void subsystemsSceneActivated(Scene& s);

private:
    void queueStart(Component& c);
    void runStarts();
    void runUpdates();
    void runFixedSteps(float scaledDt);
    void runLateUpdates();
    void processDestroyQueue();
    void compactComponents();
    void noteComponentGone();
    void notifyDestroyed(GameObject& go);

    Time time_;
    Scheduler scheduler_;
    RoutineRunner routines_;
    TweenManager tweens_;
    SceneManager scenes_;
    std::unique_ptr<MainThreadExecutor> executor_;
    Automation automation_;
    bool headless_ = true;
    struct Entry {
        std::type_index type;
        std::unique_ptr<Subsystem> ptr;
    };
    std::vector<Entry> subsystems_;
    // Every component, in the order made; the lists below are the parts of it each phase walks,
    // in the same order: those whose type has that frame hook.
    std::vector<Ref<Component>> components_;
    std::vector<Ref<Component>> updating_;
    std::vector<Ref<Component>> lateUpdating_;
    std::vector<Ref<Component>> fixedUpdating_;
    std::vector<Ref<Component>> addedComponents_;
    // Components enabled and not yet started, as a heap with the earliest made on top: the start
    // walk goes through them in the order made, as if it walked every component.
    struct ToStart {
        uint64_t order;
        Ref<Component> component;
    };
    std::vector<ToStart> toStart_;
    std::vector<ToStart> startLater_;
    uint64_t registered_ = 0;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    // Set when a component is destroyed, so the next compaction sweeps the list for dead entries.
    bool componentsDied_ = false;
    unsigned long long componentsVersion_ = 0;
    double fixedAccumulator_ = 0.0;
    bool paused_ = false;
    bool quitRequested_ = false;
    std::unordered_set<std::string> reported_;
    glm::ivec2 screenSize_{1280, 720};
    std::array<std::string, 32> layerNames_;
    std::map<std::pair<std::type_index, std::type_index>, std::shared_ptr<void>> typeStates_;
};

// The current engine. Calling it with none running is a programming error: it stops the program
// with a message saying so (in every build), rather than following a null pointer.
Engine& engine();
inline Time& time() { return engine().time(); }

void logException(const Component& c, const char* what, const char* message);

template <class Fn>
void Engine::guarded(const Component& c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        logException(c, what, e.what());
    } catch (...) {
        logException(c, what, "unknown exception");
    }
}

}  // namespace eng
