/*
 * Connects a component to the running engine: switching it on or off, calling its operations by
 * name, and handing delayed calls and routines to the engine's scheduler and routine runner. The
 * operation table starts empty and is filled by bindOperations() the first time a name is looked
 * up, so lookups go through hasOperation() before they read it. Scheduled calls carry the
 * operation's name, which is checked when the call is made. Much of this needs an owner and a
 * current engine.
 */
#include "engine/scene/component.h"

#include <cassert>

#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace eng {

// A copy has its own identity and binds its own operations (they capture `this`).
// The copy's type is the source's or a base of it, whose hooks are among the source's.
Component::Component(const Component& other) : Tracked(other), enabled_(other.enabled_), hooks_(other.hooks_) {}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

// The flag is stored even when the object is inactive or its scene is not live; only the hooks are
// skipped then. It is written before the engine is called because awakeAndEnable() tests it.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_ || !owner_->activeInHierarchy() || !owner_->scene().live()) return;
    Engine& e = engine();
    if (on)
        e.awakeAndEnable(*this);
    else
        e.disable(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

// Binding a name again replaces the earlier operation.
void Component::bindOperation(const std::string& name, std::function<void(OpArg)> op) {
    operations_[name] = std::move(op);
}

bool Component::hasOperation(const std::string& name) {
    if (!operationsBound_) {
        // Set before binding, so a lookup made from inside bindOperations() does not start the
        // binding again.
        operationsBound_ = true;
        bindOperations();
    }
    return operations_.count(name) != 0;
}

bool Component::checkOperation(const std::string& name, const std::string& bindingText) {
    if (hasOperation(name)) return true;
    const std::string message =
        "Binding \"" + bindingText + "\": " + typeName() + " has no operation named \"" + name + "\"";
    if (engine().firstTime(message)) log(message);
    assert(!"an operation was bound by a name its target does not have (see the log)");
    return false;
}

bool Component::callOperation(const std::string& name, OpArg arg) {
    if (!hasOperation(name)) {
        log(std::string("Trying to call ") + typeName() + "." + name + ": no such operation");
        return false;
    }
    // Copy: the operation may rebind or destroy this component's table.
    auto op = operations_[name];
    // True means the operation was found and called; if it throws, guarded() logs the exception
    // and the result is still true.
    engine().guarded(*this, name.c_str(), [&] { op(arg); });
    return true;
}

void Component::invoke(const std::string& op, float delay) {
    // The binding text is made only for a name that fails: scheduling stays as cheap as it was.
    if (!hasOperation(op) && !checkOperation(op, std::string(typeName()) + "." + op + " (invoke)")) return;
    Engine& e = engine();
    e.scheduler().schedule(*this, op, e.time().time, delay, 0.0f);
}

void Component::invokeRepeating(const std::string& op, float delay, float rate) {
    if (!hasOperation(op) && !checkOperation(op, std::string(typeName()) + "." + op + " (invokeRepeating)")) return;
    Engine& e = engine();
    // A zero or negative rate is passed as 0, the same value invoke() passes, so the call is
    // scheduled just as a single one.
    e.scheduler().schedule(*this, op, e.time().time, delay, rate > 0.0f ? rate : 0.0f);
}

void Component::cancelInvoke(const std::string& op) { engine().scheduler().cancel(*this, op); }
void Component::cancelInvoke() { engine().scheduler().cancelAll(*this); }
bool Component::isInvoking(const std::string& op) const { return engine().scheduler().isScheduled(*this, op); }

// Only the object must be active: a disabled component on an active object can still start a
// routine. A refusal returns a default handle.
RoutineHandle Component::startRoutine(Routine routine) {
    if (!owner_ || !owner_->activeInHierarchy()) {
        log(std::string("Routine not started: ") + typeName() + " on an inactive object");
        return {};
    }
    return engine().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& handle) { engine().routines().stop(handle); }
void Component::stopAllRoutines() { engine().routines().stopAll(*this); }

}  // namespace eng
