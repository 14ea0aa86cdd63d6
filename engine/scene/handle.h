#pragma once
// Weak handles to engine objects. A handle reads as absent (null) once its target is destroyed,
// so game code never holds a dangling pointer across a scene change.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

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

// Copying an object tree (Engine::instantiate) copies its components, and with them the handles
// they hold. While a HandleCopyLog records, every handle made by copying is noted; remap() then
// points those whose target lies in the source tree at the matching object of the copy.
class HandleCopyLog {
public:
    // Each source object's life token → the source and its copy.
    struct Copy {
        const Tracked* source;
        Tracked* copy;
    };
    using Map = std::unordered_map<const LifeToken*, Copy>;
    using RemapFn = void (*)(void* handle, const Map& map);

    HandleCopyLog() = default;
    HandleCopyLog(const HandleCopyLog&) = delete;
    HandleCopyLog& operator=(const HandleCopyLog&) = delete;

    // Records on this thread for the lifetime of the returned scope.
    class Recording {
    public:
        explicit Recording(HandleCopyLog& log) : previous_(active()) { active() = &log; }
        ~Recording() { active() = previous_; }
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        HandleCopyLog* previous_;
    };
    Recording record() { return Recording(*this); }

    // Points every noted handle whose target is a source in `map` at that source's copy.
    void remap(const Map& map) const {
        for (const Entry& e : entries_) e.remap(e.handle, map);
    }

    // --- used by Ref ---
    static HandleCopyLog*& active() {
        static thread_local HandleCopyLog* log = nullptr;
        return log;
    }
    void note(void* handle, RemapFn fn) { entries_.push_back({handle, fn}); }
    // A noted handle that goes away before the remap (a temporary) is dropped.
    void forget(const void* handle) {
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [handle](const Entry& e) { return e.handle == handle; }),
            entries_.end());
    }

private:
    struct Entry {
        void* handle;
        RemapFn remap;
    };
    std::vector<Entry> entries_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.raw()), token_(other.token()) {
        noteCopy();
    }
    Ref(const Ref& o) : ptr_(o.ptr_), token_(o.token_) { noteCopy(); }
    Ref(Ref&& o) noexcept : ptr_(o.ptr_), token_(std::move(o.token_)) {
        o.ptr_ = nullptr;
        noteCopy();
    }
    Ref& operator=(const Ref& o) {
        ptr_ = o.ptr_;
        token_ = o.token_;
        noteCopy();
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        ptr_ = o.ptr_;
        token_ = std::move(o.token_);
        o.ptr_ = nullptr;
        noteCopy();
        return *this;
    }
    ~Ref() {
        if (HandleCopyLog* log = HandleCopyLog::active()) log->forget(this);
    }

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
    void noteCopy() {
        if (HandleCopyLog* log = HandleCopyLog::active()) log->note(this, &remapCopied);
    }
    // The copy is of the same type as its source, so the handle's target sits at the same offset
    // from the copy's Tracked part as from the source's; T need not be complete here.
    static void remapCopied(void* handle, const HandleCopyLog::Map& map) {
        Ref& self = *static_cast<Ref*>(handle);
        if (!self.token_ || !self.token_->alive) return;
        auto it = map.find(self.token_.get());
        if (it == map.end()) return;
        const auto offset = reinterpret_cast<const char*>(self.ptr_) - reinterpret_cast<const char*>(it->second.source);
        self.ptr_ = reinterpret_cast<T*>(reinterpret_cast<char*>(it->second.copy) + offset);
        self.token_ = it->second.copy->lifeToken();
    }

    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace eng
