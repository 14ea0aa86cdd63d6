#pragma once
// Single instance of a sound service type, found in the loaded scenes or created on first use
// and kept across scene loads. One set of statics per service type.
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
        if (applicationIsQuitting) {
            eng::log(std::string("[Singleton] Instance '") + T::kTypeName +
                     "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(_lock);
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

    // A new run in the same process (a fresh engine in tests) may create the service again.
    static void resetForNewRun() {
        std::lock_guard<std::mutex> guard(_lock);
        applicationIsQuitting = false;
        _instance.reset();
    }

    static inline bool applicationIsQuitting = false;

protected:
    // The service calls this when its object is destroyed.
    static void markQuitting() { applicationIsQuitting = true; }

private:
    static inline eng::Ref<T> _instance;
    static inline std::mutex _lock;
};
