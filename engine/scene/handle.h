#pragma once
// Weak handles to engine objects. A handle reads as absent (null) once its target is destroyed,
// so game code never holds a dangling pointer across a scene change.
#include <memory>

namespace eng {

// Shared between an object and every handle to it; the object flips `alive` when it is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of everything a handle may point at (GameObject, Component).
class Tracked {
public:
    Tracked() : token_(std::make_shared<LifeToken>()) {}
    // A copy is a new object with its own identity.
    Tracked(const Tracked&) : token_(std::make_shared<LifeToken>()) {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() { token_->alive = false; }

    bool alive() const { return token_->alive; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

    // Handles read absent from now on; the memory is freed later by the owner.
    void markDestroyed() { token_->alive = false; }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.raw()), token_(other.token()) {}

    void reset(T* target = nullptr) {
        ptr_ = target;
        token_ = target ? target->lifeToken() : nullptr;
    }
    // The target, or nullptr when it was never set or has been destroyed.
    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    T* raw() const { return ptr_; }
    const std::shared_ptr<LifeToken>& token() const { return token_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace eng
