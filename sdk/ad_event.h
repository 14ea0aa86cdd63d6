#pragma once
// An advert object's event: handlers subscribed on the main thread, raised from the SDK's worker
// thread. Raising copies the handler list under the lock, so a handler may subscribe or clear.
#include <functional>
#include <mutex>
#include <vector>

namespace sdk {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    // Returns an id for unsubscribe().
    int subscribe(Handler h) {
        std::lock_guard lock(mutex_);
        handlers_.push_back({++lastId_, std::move(h)});
        return lastId_;
    }
    void unsubscribe(int id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    void raise(Args... args) const {
        std::vector<Entry> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (auto& e : copy) e.fn(args...);
    }
    size_t size() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

private:
    struct Entry {
        int id;
        Handler fn;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> handlers_;
    int lastId_ = 0;
};

}  // namespace sdk
