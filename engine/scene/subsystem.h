#pragma once
// A service plugged into the frame loop (input, physics, audio, rendering, UI). The engine calls
// the hooks in the frame order of engine.h; a service does nothing in the hooks it does not need.
namespace eng {

class Scene;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual const char* name() const = 0;
    virtual void beginFrame() {}             // read input
    virtual void fixedStep(float /*dt*/) {}  // after components' fixedUpdate
    virtual void afterFixedStep() {}         // deliver events gathered in the step
    virtual void lateFrame() {}              // after lateUpdate, before tweens
    virtual void endFrame() {}               // after the destroy queue, before render
    virtual void render() {}
    virtual void sceneActivated(Scene& /*scene*/) {}  // a new scene became the current one
};

}  // namespace eng
