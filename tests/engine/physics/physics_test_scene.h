/*
 * Gives physics tests an engine with a physics world, helpers that create boxes and balls, and a
 * log of the events objects receive. A test builds its objects inside load()'s callback, calls
 * record() on those it wants to hear from, and steps time with frames(). The recorders all write
 * to the fixture's one events list, which count(), first() and last() then search for whole lines.
 */
#pragma once
// A small world for physics tests: an engine with a physics world, a scene built by hand and
// a component that writes down the events it gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/engine.h"

namespace physics_test {

// Lines like "Volume enter Ball" in the order they arrived.
struct EventRecorder : eng::Component {
    ENG_COMPONENT(EventRecorder)
public:
    // Not owned; while it is null, events are dropped.
    std::vector<std::string>* out = nullptr;
    void onTriggerEnter(eng::GameObject& o) override { note("enter", o); }
    void onTriggerStay(eng::GameObject& o) override { note("stay", o); }
    void onTriggerExit(eng::GameObject& o) override { note("exit", o); }
    void onCollisionEnter(eng::GameObject& o) override { note("hit", o); }

private:
    void note(const char* what, eng::GameObject& o) {
        // The recording object is named first, so a meeting of two recorded objects leaves two
        // lines, one from each side.
        if (out) out->push_back(gameObject().name() + " " + what + " " + o.name());
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    eng::Engine engine;
    // Has to stay below engine: members are initialised in order of declaration, and this one uses
    // it.
    eng::PhysicsWorld& world = engine.addSubsystem<eng::PhysicsWorld>();
    std::vector<std::string> events;

    eng::Scene& load(std::function<void(eng::Scene&)> build, const std::string& name = "Test") {
        engine.scenes().registerScene(name, [build](eng::SceneRecipe& r) { r.step("build", build); });
        engine.scenes().loadSceneNow(name);
        return *engine.scenes().activeScene();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(1.0f / 60.0f);
    }
    eng::GameObject& box(eng::Scene& s, const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger = false) {
        eng::GameObject& go = s.create(name);
        go.transform().setPosition(pos);
        auto& c = go.addComponent<eng::BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return go;
    }
    eng::GameObject& ball(eng::Scene& s, const std::string& name, glm::vec3 pos, glm::vec3 velocity, bool gravity) {
        eng::GameObject& go = s.create(name);
        go.transform().setPosition(pos);
        go.addComponent<eng::SphereCollider>().radius = 0.5f;
        auto& rb = go.addComponent<eng::Rigidbody>();
        rb.setUseGravity(gravity);
        rb.setVelocity(velocity);
        return go;
    }
    void record(eng::GameObject& go) { go.addComponent<EventRecorder>().out = &events; }
    // Matches the whole line, so "A enter B" does not count "B enter A".
    size_t count(const std::string& line) const { return std::count(events.begin(), events.end(), line); }
    // Index of the first line equal to `line`, or -1.
    int first(const std::string& line) const {
        auto it = std::find(events.begin(), events.end(), line);
        return it == events.end() ? -1 : int(it - events.begin());
    }
    int last(const std::string& line) const {
        // The index is signed so that it can pass below 0 and end the loop; with no events it
        // starts at -1 and the result is -1.
        for (int i = int(events.size()) - 1; i >= 0; --i)
            if (events[i] == line) return i;
        return -1;
    }
};

}  // namespace physics_test
