#pragma once
// Every live instance of a component type, so the renderer and Camera::main() can find cameras,
// lights and renderers without walking the scene tree each frame. Membership follows the C++
// object's lifetime (constructor, copy, destructor); callers filter by isActiveAndEnabled().
#include <cstdint>
#include <vector>

namespace eng {

template <class T>
class InstanceList {
public:
    InstanceList() { add(); }
    InstanceList(const InstanceList&) { add(); }
    InstanceList& operator=(const InstanceList&) { return *this; }
    ~InstanceList() {
        auto& v = items();
        InstanceList* last = v.back();
        v[index_] = last;
        last->index_ = index_;
        v.pop_back();
    }

    // A snapshot, in no particular order, so instances may come and go while it is walked.
    static std::vector<T*> all() {
        std::vector<T*> out;
        out.reserve(items().size());
        // The cast is done here, not at registration, because T is not yet built then.
        for (InstanceList* i : items()) out.push_back(static_cast<T*>(i));
        return out;
    }
    static size_t count() { return items().size(); }
    // Creation order, for stable tie-breaking.
    uint64_t creationSerial() const { return serial_; }

private:
    void add() {
        auto& v = items();
        index_ = v.size();
        serial_ = nextSerial()++;
        v.push_back(this);
    }
    // Never freed, so components destroyed during static destruction still find their list.
    static std::vector<InstanceList*>& items() {
        static auto* v = new std::vector<InstanceList*>();
        return *v;
    }
    static uint64_t& nextSerial() {
        static uint64_t s = 0;
        return s;
    }
    size_t index_ = 0;
    uint64_t serial_ = 0;
};

}  // namespace eng
