#pragma once
// Single instance of a sound service type, found in the loaded scenes or created on first use
// and kept across scene loads. The instance and the quitting flag are kept per engine and per
// service type, so a fresh engine (a new run, a test) starts without either.
#include <mutex>
#include <string>

#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/handle.h"

template <class T>
class SingletonSounds {
public:
    // The live service, created when there is none. No instance once the service has been
    // destroyed at shutdown.
    static T* instance() {
        State& st = state();
        if (st.applicationIsQuitting) {
            eng::log(std::string("[Singleton] Instance '") + T::kTypeName +
                     "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(st.lock);
        eng::Ref<T>& _instance = st.instance;
        if (T* live = _instance.get()) return live;

        auto found = eng::engine().template findObjectsOfType<T>();
        _instance = found.empty() ? nullptr : found.front();
        if (found.size() > 1) {
            eng::log(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopening the scene might fix it.");
            return _instance.get();
        }
        if (found.empty()) {
            std::string objectName = std::string("(singleton) ") + T::kTypeName;
            auto& scenes = eng::engine().scenes();
            // Made straight in the persistent scene: it outlives every scene load.
            eng::GameObject& go = scenes.persistentScene().create(objectName);
            _instance = &go.addComponent<T>();
            eng::log(std::string("[Singleton] An instance of ") + T::kTypeName + " is needed in the scene, so '" +
                     objectName + "' was created and kept across scene loads.");
        } else {
            eng::log("[Singleton] Using instance already created: " + _instance->gameObject().name());
        }
        return _instance.get();
    }

    // Whether the service was destroyed at shutdown (then it is not made again).
    static bool applicationIsQuitting() { return state().applicationIsQuitting; }

protected:
    // The service calls this when its object is destroyed.
    static void markQuitting() { state().applicationIsQuitting = true; }

private:
    struct State {
        bool applicationIsQuitting = false;
        eng::Ref<T> instance;
        std::mutex lock;
    };
    static State& state() { return eng::engine().typeState<State>(typeid(T)); }
};
