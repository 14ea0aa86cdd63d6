#pragma once
// Component: a piece of behaviour attached to a GameObject. The engine calls the lifecycle hooks
// below on the main thread, in the frame order written down in engine/scene/engine.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "engine/scene/handle.h"

namespace eng {

class GameObject;
class Transform;
class Routine;
class RoutineHandle;

// The per-frame hooks a component type overrides. The frame loop walks only the components that
// have a hook, so a scene full of components without one costs nothing a frame.
enum ComponentHook : unsigned {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    kAllHooks = kHookUpdate | kHookLateUpdate | kHookFixedUpdate,
};

// The argument of an operation called by name (a button's bound value, or none).
struct OpArg {
    bool present = false;
    double value = 0.0;
    static OpArg none() { return {}; }
    static OpArg of(double v) { return {true, v}; }
    int asInt() const { return static_cast<int>(value); }
    float asFloat() const { return static_cast<float>(value); }
};

class Component : public Tracked {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    // The type's name as the game's vocabulary spells it ("GameManager"); set by ENG_COMPONENT.
    virtual const char* typeName() const { return "Component"; }
    // A copy for instantiate(); nullptr when the type cannot be copied.
    virtual std::unique_ptr<Component> clone() const { return nullptr; }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // --- lifecycle, overridden by behaviours ---
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}
    // true when the application goes to the background, false when it returns.
    virtual void onApplicationPause(bool /*paused*/) {}
    // --- physics events, delivered after the fixed step that produced them ---
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onTriggerStay(GameObject& /*other*/) {}
    virtual void onTriggerExit(GameObject& /*other*/) {}
    virtual void onCollisionEnter(GameObject& /*other*/) {}

    // --- operations by name: what buttons and deferred calls reach ---
    bool hasOperation(const std::string& name);
    // For whatever binds an operation by name (a button, a deferred call): whether `name` is an
    // operation of this component. When it is not, logs the binding text once and fails an
    // assertion in debug builds, so a misspelt name shows where it is written, not when it is used.
    bool checkOperation(const std::string& name, const std::string& bindingText);
    // Calls a bound operation; returns false (and logs) when there is none by that name.
    bool callOperation(const std::string& name, OpArg arg = {});

    // --- deferred and repeating calls by operation name, in scaled time (seconds) ---
    void invoke(const std::string& op, float delay);
    void invokeRepeating(const std::string& op, float delay, float rate);
    void cancelInvoke(const std::string& op);
    void cancelInvoke();
    bool isInvoking(const std::string& op) const;

    // --- timed routines; stopped when the object is deactivated or destroyed ---
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

protected:
    // Override to bind the operations that buttons and deferred calls reach by name:
    //   void bindOperations() override { bind("Open", &Door::Open); }
    // Run once per instance, on first use, so copies made by instantiate() bind their own.
    virtual void bindOperations() {}
    void bindOperation(const std::string& name, std::function<void(OpArg)> op);
    template <class T>
    void bind(const std::string& name, void (T::*fn)()) {
        bindOperation(name, [this, fn](OpArg) { (static_cast<T*>(this)->*fn)(); });
    }
    template <class T>
    void bind(const std::string& name, void (T::*fn)(int)) {
        bindOperation(name, [this, fn](OpArg a) { (static_cast<T*>(this)->*fn)(a.asInt()); });
    }
    template <class T>
    void bind(const std::string& name, void (T::*fn)(float)) {
        bindOperation(name, [this, fn](OpArg a) { (static_cast<T*>(this)->*fn)(a.asFloat()); });
    }

public:
    // Lifecycle bookkeeping, read by the engine.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    // The ComponentHook bits of this component's type; every hook for a component not added
    // through addComponent<T>() (the engine cannot see its type, so it calls them all).
    unsigned hooks() const { return hooks_; }

    // The hooks type T overrides, found at compile time: a hook is overridden when the name
    // found in T is not Component's own. Whatever cannot be told counts as overridden.
    template <class T>
    static constexpr unsigned hooksOf() {
        return (declares<T, kHookUpdate>() ? kHookUpdate : 0u) |
               (declares<T, kHookLateUpdate>() ? kHookLateUpdate : 0u) |
               (declares<T, kHookFixedUpdate>() ? kHookFixedUpdate : 0u);
    }

private:
    template <class T, unsigned Hook>
    static constexpr bool declares() {
        if constexpr (Hook == kHookUpdate) {
            if constexpr (requires { &T::update; }) return !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        } else if constexpr (Hook == kHookLateUpdate) {
            if constexpr (requires { &T::lateUpdate; })
                return !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
        } else {
            if constexpr (requires { &T::fixedUpdate; })
                return !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
        }
        return true;
    }

    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool operationsBound_ = false;
    unsigned hooks_ = kAllHooks;
    uint64_t order_ = 0;  // when the engine was told of it: components run in this order
    std::unordered_map<std::string, std::function<void(OpArg)>> operations_;
};

// Declares a component type's name and, when it can be copied, its clone for instantiate().
#define ENG_COMPONENT(T)                                        \
public:                                                         \
    static constexpr const char* kTypeName = #T;                \
    const char* typeName() const override { return kTypeName; } \
    std::unique_ptr<::eng::Component> clone() const override {  \
        if constexpr (std::is_copy_constructible_v<T>)          \
            return std::make_unique<T>(*this);                  \
        else                                                    \
            return nullptr;                                     \
    }                                                           \
                                                                \
private:

}  // namespace eng
