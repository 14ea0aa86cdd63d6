#pragma once
// Brings advert SDK callbacks, which arrive on the SDK's worker thread, to the main thread before
// they touch game state, and drops them once their owner is gone. The owner keeps one guard as a
// member; wrap() each handler it subscribes.
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "sdk/ad_runtime.h"

class MainThreadGuard {
public:
    MainThreadGuard() : alive_(std::make_shared<bool>(true)), core_(sdk::currentAdCore()) {}
    ~MainThreadGuard() { *alive_ = false; }
    MainThreadGuard(const MainThreadGuard&) = delete;
    MainThreadGuard& operator=(const MainThreadGuard&) = delete;

    // A handler that may be called on any thread and runs `fn` on the main thread, during the
    // next frame, if the owner still lives.
    template <class... Args>
    std::function<void(Args...)> wrap(std::type_identity_t<std::function<void(Args...)>> fn) const {
        std::weak_ptr<sdk::AdCore> core = core_;
        return [alive = alive_, core, fn = std::move(fn)](Args... args) {
            auto c = core.lock();
            if (!c) return;
            c->postToMainThread([alive, fn, tuple = std::make_tuple(args...)] {
                if (*alive) std::apply(fn, tuple);
            });
        };
    }
    std::function<void()> wrap(std::function<void()> fn) const { return wrap<>(std::move(fn)); }

    // Runs `fn` on the main thread during the next frame, if the owner still lives.
    void post(std::function<void()> fn) const { wrap(std::move(fn))(); }

private:
    std::shared_ptr<bool> alive_;
    std::shared_ptr<sdk::AdCore> core_;
};
