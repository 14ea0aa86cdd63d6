/*
 * Keeps one process-wide list of listeners together with the background and quit flags. State
 * changes and the quit notice go through the same loop, which calls listeners one by one in the
 * order they were added. A quit request merely sets a flag for polling; telling the listeners is a
 * separate call.
 */
#include "engine/platform/app_events.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace eng {
namespace {

// An entry has one of the two functions set; the notifying code skips entries whose function for
// that event is empty.
struct Entry {
    AppEvents::ListenerId id;
    AppEvents::StateListener onState;
    AppEvents::QuitListener onQuit;
};

struct State {
    std::mutex mutex;  // main thread only by contract; the lock just keeps a stray call from tearing the list
    std::vector<Entry> entries;
    AppEvents::ListenerId nextId = 1;
    bool background = false;
    bool quitRequested = false;
};

State& state() {
    static State s;
    return s;
}

// Replaces the placeholder id 0 given by the callers with the next number, starting at 1.
AppEvents::ListenerId add(Entry e) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    e.id = s.nextId++;
    s.entries.push_back(std::move(e));
    return s.entries.back().id;
}

// Copies a listener out under the lock so it runs unlocked and may change the list itself.
template <class Fn>
void forEachLive(Fn&& call) {
    auto& s = state();
    std::vector<AppEvents::ListenerId> ids;
    {
        std::lock_guard lock(s.mutex);
        for (auto& e : s.entries) ids.push_back(e.id);
    }
    // Each id is looked up again because an earlier listener may have changed the list. Ids added
    // during the loop are not in this snapshot.
    for (auto id : ids) {
        Entry copy;
        {
            std::lock_guard lock(s.mutex);
            auto it = std::find_if(s.entries.begin(), s.entries.end(), [&](const Entry& e) { return e.id == id; });
            if (it == s.entries.end()) continue;  // removed by an earlier listener
            // The copy keeps the function alive even if the listener removes itself while running.
            copy = *it;
        }
        call(copy);
    }
}

void setBackground(bool background) {
    auto& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (s.background == background) return;
        s.background = background;
    }
    // The flag is already changed and the mutex released, so a listener can call inBackground()
    // and read the new state without deadlock.
    forEachLive([&](const Entry& e) {
        if (e.onState) e.onState(background);
    });
}

}  // namespace

AppEvents::ListenerId AppEvents::addListener(StateListener fn) { return add({0, std::move(fn), nullptr}); }

AppEvents::ListenerId AppEvents::addQuitListener(QuitListener fn) { return add({0, nullptr, std::move(fn)}); }

void AppEvents::removeListener(ListenerId id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.entries, [&](const Entry& e) { return e.id == id; });
}

void AppEvents::notifyBackground() { setBackground(true); }
void AppEvents::notifyForeground() { setBackground(false); }

bool AppEvents::inBackground() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.background;
}

void AppEvents::requestQuit() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.quitRequested = true;
}

bool AppEvents::quitRequested() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.quitRequested;
}

void AppEvents::notifyQuit() {
    forEachLive([](const Entry& e) {
        if (e.onQuit) e.onQuit();
    });
}

// nextId carries on, so an id kept from before the reset cannot remove a listener added after it.
void AppEvents::reset() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.entries.clear();
    s.background = false;
    s.quitRequested = false;
}

}  // namespace eng
