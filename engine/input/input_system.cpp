/*
 * Gathers input from SDL, scripts and the on-screen kit into one picture per frame. Events and
 * injected input are translated and queued as they arrive. beginFrame then applies the queue in
 * order, combines the keys held by keyboard, pads and widgets, hands over the look gathered since
 * the last frame and settles mouse capture. A release whose press was applied in the same frame
 * stays queued, with everything behind it, until the next frame. Key state thus changes only in
 * beginFrame, while touch and virtual moves count as soon as they are set.
 */
#include "engine/input/input_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input_commands.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/screen.h"

namespace eng {
namespace {

// Game-controller buttons the game has a key for.
std::optional<KeyCode> padButtonKey(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::DownArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::RightArrow;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return KeyCode::LeftShift;  // run
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::Return;  // press the focused menu button
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::Escape;  // back
        default:
            // Buttons without a key give nothing, and translateEvent then drops their events.
            return std::nullopt;
    }
}

float padAxisValue(int axis, int raw) {
    // Triggers report 0..32767; sticks -32768..32767.
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return std::clamp(raw / 32767.0f, 0.0f, 1.0f);
    // A stick at -32768 divides to slightly below -1; the clamp keeps the range even on both
    // sides.
    return std::clamp(raw / 32767.0f, -1.0f, 1.0f);
}

// Mouse coordinates come in window points; on a high-density screen the drawable (and the UI's
// pixels) can be larger. Without a window (headless, tests) they are taken as they are.
glm::vec2 mouseToScreen(Uint32 windowId, int x, int y) {
    glm::vec2 p(static_cast<float>(x), static_cast<float>(y));
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return p;
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    int ww = 0, wh = 0;
    if (w) SDL_GetWindowSize(w, &ww, &wh);
    // A window that is gone or has no size would mean a division by zero below.
    if (ww <= 0 || wh <= 0) return p;
    // With a window of 1280 by 720 points and a screen of 2560 by 1440 pixels, (100, 50) becomes
    // (200, 100).
    return p * glm::vec2(static_cast<float>(Screen::width()) / static_cast<float>(ww),
                         static_cast<float>(Screen::height()) / static_cast<float>(wh));
}

float keyAxis(const KeyState& keys, KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB) {
    float v = 0.0f;
    // Two keys for the same direction count once, so D with the right arrow is 1, not 2. Opposite
    // keys cancel to 0.
    if (keys.held(plusA) || keys.held(plusB)) v += 1.0f;
    if (keys.held(minusA) || keys.held(minusB)) v -= 1.0f;
    return v;
}

}  // namespace

InputSystem::InputSystem() {
    // The command keeps a reference to this object. If no engine is current at this moment, the
    // key command is not registered.
    if (Engine* e = Engine::current()) registerInputCommands(e->automation(), *this);
}

InputSystem::~InputSystem() {
    // Controllers have to be closed before the subsystem they belong to is shut down below.
    for (auto& [id, pad] : pads_)
        if (pad.handle) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.handle));
    Engine* e = Engine::current();
    if (captured_ && e && !e->headless()) SDL_SetRelativeMouseMode(SDL_FALSE);
    // Shut down only if openGamepadSupport started it; otherwise it belongs to someone else.
    if (padsInitialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

InputSystem* InputSystem::find() {
    Engine* e = Engine::current();
    return e ? e->subsystem<InputSystem>() : nullptr;
}

// ---------------------------------------------------------------- events in

void InputSystem::openGamepadSupport() {
    // With a window (the platform's video is up) game controllers are ours to open; the platform
    // then reports the connected ones as added devices.
    padsInitTried_ = true;
    // A controller subsystem that is already running is left alone, and padsInitialised_ stays
    // false so that the destructor does not stop it.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        padsInitialised_ = true;
    else
        log(std::string("Input: no game controller support: ") + SDL_GetError());
}

void InputSystem::handleEvent(const SDL_Event& e) { translateEvent(e); }

// Maps the platform's finger to a small id, the lowest one not in use: with 0 and 2 taken, a new
// finger gets 1. A known finger keeps its id. When allocate is false an unknown finger gives -2
// and nothing is stored.
int InputSystem::fingerPointerId(long long touchId, long long fingerId, bool allocate) {
    auto key = std::make_pair(touchId, fingerId);
    auto it = fingerIds_.find(key);
    if (it != fingerIds_.end()) return it->second;
    if (!allocate) return -2;
    int id = 0;
    // The map is ordered by finger, not by id, so after each clash the next id is checked against
    // all entries again.
    for (bool clash = true; clash;) {
        clash = false;
        for (auto& [k, v] : fingerIds_)
            if (v == id) {
                ++id;
                clash = true;
                break;
            }
    }
    fingerIds_[key] = id;
    return id;
}

void InputSystem::translateEvent(const SDL_Event& e) {
    const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return;  // auto-repeat is not a new press
            // Keys that have no KeyCode are dropped here.
            if (auto k = keyCodeFromSdl(e.key.keysym.sym))
                push({e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, static_cast<int>(*k)});
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // the touch itself arrives as a finger
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const glm::vec2 pos = mouseToScreen(e.button.windowID, e.button.x, e.button.y);
            if (e.button.button == SDL_BUTTON_LEFT) {
                // Sent whether or not the mouse is captured, so a click always reads as Mouse0.
                push({down ? Kind::KeyDown : Kind::KeyUp, static_cast<int>(KeyCode::Mouse0)});
                // Captured, the mouse only looks and clicks; free, its left button is a finger.
                if (down && !captured_) {
                    mouseButtonHeld_ = true;
                    push({Kind::PointerDown, kMousePointerId, 0, pos});
                } else if (!down && mouseButtonHeld_) {
                    // A button pressed while captured sent no PointerDown. Testing
                    // mouseButtonHeld_ keeps its release from sending a lone PointerUp if capture
                    // has ended by then.
                    mouseButtonHeld_ = false;
                    push({Kind::PointerUp, kMousePointerId, 0, pos});
                }
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                push({down ? Kind::KeyDown : Kind::KeyUp, static_cast<int>(KeyCode::Mouse1)});
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            // Captured motion is passed on as relative steps, not scaled to screen pixels. A free
            // mouse is followed only while its left button is held, so hovering sends nothing.
            if (captured_) {
                push({Kind::MouseLook, 0, 0,
                      glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel))});
            } else if (mouseButtonHeld_) {
                push({Kind::PointerMove, kMousePointerId, 0, mouseToScreen(e.motion.windowID, e.motion.x, e.motion.y)});
            }
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse already acts as a finger
            // Finger positions are fractions of the window: (0.5, 0.25) on 1920 by 1080 is (960,
            // 270). The clamp keeps a finger at the very edge on the screen.
            const glm::vec2 pos = glm::clamp(glm::vec2(e.tfinger.x, e.tfinger.y), 0.0f, 1.0f) * screen;
            const int id = fingerPointerId(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id == -2) return;  // a finger we never saw go down
            if (e.type == SDL_FINGERDOWN) {
                push({Kind::PointerDown, id, 0, pos});
            } else if (e.type == SDL_FINGERMOTION) {
                push({Kind::PointerMove, id, 0, pos});
            } else {
                // The id is free for the next finger from here on. The queue keeps this lift ahead
                // of a later press that uses the same id.
                fingerIds_.erase(std::make_pair(static_cast<long long>(e.tfinger.touchId),
                                                static_cast<long long>(e.tfinger.fingerId)));
                push({Kind::PointerUp, id, 0, pos});
            }
            return;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) {
                log(std::string("Input: cannot open game controller: ") + SDL_GetError());
                return;
            }
            // For an added device, which is a device index; the later events carry the instance
            // id, so the pads are stored under that.
            const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            Pad& p = pads_[instance];
            // An older, different handle for the same instance is closed so it does not leak. The
            // same handle must stay open, as it is stored again below.
            if (p.handle && p.handle != pad) SDL_GameControllerClose(static_cast<SDL_GameController*>(p.handle));
            p.handle = pad;
            log(std::string("Input: game controller connected: ") +
                (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed"));
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            // Queued rather than done at once, so that the pad's earlier events are applied before
            // it is dropped.
            push({Kind::PadRemoved, 0, e.cdevice.which});
            return;
        case SDL_CONTROLLERAXISMOTION:
            push({Kind::PadAxis, e.caxis.axis, e.caxis.which,
                  glm::vec2(padAxisValue(e.caxis.axis, e.caxis.value), 0.0f)});
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto k = padButtonKey(e.cbutton.button))
                push({e.type == SDL_CONTROLLERBUTTONDOWN ? Kind::PadKeyDown : Kind::PadKeyUp, static_cast<int>(*k),
                      e.cbutton.which});
            return;
        case SDL_WINDOWEVENT:
            // Keys released while another window has focus never reach us: let go of everything.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Fingers and the mouse button are let go too; their late lifts are ignored.
                mouseButtonHeld_ = false;
                fingerIds_.clear();
                push({Kind::FocusLost});
            }
            return;
        default:
            return;
    }
}

// Takes the same queue as a real key, so a down and an up injected together still read as a press
// for one frame and then a release.
void InputSystem::injectKey(KeyCode k, bool down) { push({down ? Kind::KeyDown : Kind::KeyUp, static_cast<int>(k)}); }

void InputSystem::injectLook(float yawDegrees, float pitchDegrees) {
    // Already in degrees with up positive, so unlike MouseLook it is neither scaled nor flipped
    // when applied.
    push({Kind::Look, 0, 0, glm::vec2(yawDegrees, pitchDegrees)});
}

// ---------------------------------------------------------------- the frame

void InputSystem::beginFrame() {
    // The flag is set even when support could not be started, so this is tried once, on the first
    // frame.
    if (!padsInitTried_) openGamepadSupport();
    // Lifted pointers leave the list; the rest start the frame at rest.
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                   [](const Pointer& p) {
                                       return p.phase == PointerPhase::Ended || p.phase == PointerPhase::Canceled;
                                   }),
                    pointers_.end());
    for (auto& p : pointers_) {
        p.phase = PointerPhase::Stationary;
        // Moves applied below add up from zero, so delta covers this frame alone.
        p.delta = glm::vec2(0.0f);
    }

    // apply checks releases against these two lists. Emptying them each frame is what lets a
    // release held back last time go through now.
    pressedThisBatch_.clear();
    pointersDownThisBatch_.clear();
    while (!queue_.empty()) {
        // With W down, W up, D down queued, this frame applies only W down and the next one the
        // other two. Stopping, rather than skipping the release, keeps events in order.
        if (!apply(queue_.front())) break;
        queue_.pop_front();
    }

    // All sources go in as one set, so a key held on both the keyboard and a pad stays held until
    // both let go.
    keys_.advance(composeHeld());
    // Moved over and then zeroed, so motion counts for one frame only, whether or not anything
    // reads it. Injected look is kept apart from mouse look throughout.
    frameLook_ = pendingLook_;
    pendingLook_ = glm::vec2(0.0f);
    frameInjectedLook_ = pendingInjectedLook_;
    pendingInjectedLook_ = glm::vec2(0.0f);
    // Comes after the queue, which may just have changed escapeReleased_ through Escape, a click
    // or lost focus.
    updateCapture();
}

// Carries out one queued event. False leaves it at the front and ends the draining for this frame,
// so it has to be returned before anything is changed; the event will be applied again in full.
bool InputSystem::apply(const Queued& q) {
    const KeyCode key = static_cast<KeyCode>(q.code);
    switch (q.kind) {
        case Kind::KeyDown:
            keyboard_.set(key, true);
            pressedThisBatch_.set(key, true);
            // Frees the mouse until a click on the game view. A pad button mapped to Escape
            // arrives as PadKeyDown and does not do this.
            if (key == KeyCode::Escape) escapeReleased_ = true;
            return true;
        case Kind::KeyUp:
            if (pressedThisBatch_.has(key)) return false;  // let the press be seen for a frame
            keyboard_.set(key, false);
            return true;
        case Kind::PadKeyDown:
            pads_[q.pad].held.set(key, true);
            pressedThisBatch_.set(key, true);
            return true;
        case Kind::PadKeyUp:
            // The list is shared with the keyboard, so a press of the same key there in this frame
            // holds back the pad's release as well.
            if (pressedThisBatch_.has(key)) return false;
            // Looked up with find, because indexing would create an entry for a pad that has been
            // removed.
            if (auto it = pads_.find(q.pad); it != pads_.end()) it->second.held.set(key, false);
            return true;
        case Kind::PointerDown:
            pointerDown(q.code, q.v);
            return true;
        case Kind::PointerMove:
            pointerMove(q.code, q.v);
            return true;
        case Kind::PointerUp:
            // A tap that starts and ends between two frames keeps its pointer down for one frame,
            // as with keys.
            if (std::find(pointersDownThisBatch_.begin(), pointersDownThisBatch_.end(), q.code) !=
                pointersDownThisBatch_.end())
                return false;
            pointerEnd(q.code, q.v);
            return true;
        case Kind::MouseLook:
            // Window y grows downwards, so it is negated to make an upward move look up. At 0.1
            // degrees per pixel a step of (10, -5) adds (1, 0.5).
            pendingLook_ += glm::vec2(q.v.x, -q.v.y) * mouseDegreesPerPixel;
            return true;
        case Kind::Look:
            pendingInjectedLook_ += q.v;
            return true;
        case Kind::PadAxis:
            // The code is used as an array index, so it is checked first; SDL numbers its
            // controller axes from 0 to 5.
            if (q.code >= 0 && q.code < 6) pads_[q.pad].axes[q.code] = q.v.x;
            return true;
        case Kind::PadRemoved:
            if (auto it = pads_.find(q.pad); it != pads_.end()) {
                // The handle has to be closed before the entry goes, since nothing else keeps it.
                if (it->second.handle) SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.handle));
                pads_.erase(it);
            }
            return true;
        case Kind::FocusLost:
            // Only the keyboard's keys are let go here. Pad keys stay held, and widgets are told
            // through the route below.
            keyboard_.clear();
            // A pointer that has already ended keeps that phase, so a real lift is not turned into
            // a cancel.
            for (Pointer& p : pointers_)
                if (p.phase != PointerPhase::Ended) p.phase = PointerPhase::Canceled;
            if (route_) route_->cancelPointers();
            escapeReleased_ = true;  // the player left the window: give the pointer back
            return true;
    }
    return true;
}

void InputSystem::pointerDown(int id, glm::vec2 pos) {
    // A pointer id that is somehow still down (a lost lift) ends first; the UI does the same.
    for (Pointer& p : pointers_)
        if (p.id == id && p.phase != PointerPhase::Ended) p.phase = PointerPhase::Canceled;
    Pointer p;
    p.id = id;
    p.position = pos;
    p.phase = PointerPhase::Began;
    // Settled at the press. Later moves and the lift leave it as it is, so a drag that leaves the
    // widget still belongs to the UI.
    p.takenByUi = route_ && route_->pointerDown(id, pos);
    pointers_.push_back(p);
    // Noted so that a lift still waiting in the queue is held back until the next frame.
    pointersDownThisBatch_.push_back(id);
    // A click on the game view itself (not on a widget; the look pad is part of the view) takes
    // the pointer back for looking.
    if (id == kMousePointerId && (!p.takenByUi || (route_ && route_->gameViewHolds(id)))) escapeReleased_ = false;
}

void InputSystem::pointerMove(int id, glm::vec2 pos) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == id; });
    if (it == pointers_.end() || it->phase == PointerPhase::Ended || it->phase == PointerPhase::Canceled) return;
    // Several moves in one frame add up: from x 100 to 104 to 110 gives a delta of 10.
    it->delta += pos - it->position;
    it->position = pos;
    // A pointer that went down in this frame stays Began even if it moves, so readers do not miss
    // the press.
    if (it->phase != PointerPhase::Began) it->phase = PointerPhase::Moved;
    if (route_) route_->pointerMove(id, pos);
}

void InputSystem::pointerEnd(int id, glm::vec2 pos) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) {
        return p.id == id && p.phase != PointerPhase::Ended && p.phase != PointerPhase::Canceled;
    });
    // Nothing live has this id, for example because it was cancelled already. The route is then
    // not told of a second end.
    if (it == pointers_.end()) return;
    it->delta += pos - it->position;
    it->position = pos;
    // Stays in the list with this phase until the next beginFrame removes it, so readers get one
    // frame to see the lift.
    it->phase = PointerPhase::Ended;
    if (route_) route_->pointerUp(id, pos);
}

const Pointer* InputSystem::pointer(int id) const {
    // An id can be listed twice in one frame, a cancelled pointer and its successor. The live one
    // is preferred, and a finished one is returned only when there is no other.
    for (const auto& p : pointers_)
        if (p.id == id && p.phase != PointerPhase::Ended && p.phase != PointerPhase::Canceled) return &p;
    for (const auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

// ---------------------------------------------------------------- reading

KeySet InputSystem::composeHeld() const {
    KeySet held = keyboard_;
    for (const auto& [id, pad] : pads_) {
        held |= pad.held;
        // The trigger is an axis without a button event, so it becomes a held LeftShift here, for
        // as long as it is pulled far enough.
        if (pad.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] >= triggerThreshold) {
            KeySet run;
            run.set(KeyCode::LeftShift, true);
            held |= run;
        }
    }
    // Entries are kept per widget, so with two widgets on the same key it stays held until both
    // have let go.
    for (const auto& [holder, key] : heldByWidgets_) {
        KeySet k;
        k.set(key, true);
        held |= k;
    }
    return held;
}

glm::vec2 InputSystem::stick(int axisX, int axisY, bool invertY) const {
    glm::vec2 sum(0.0f);
    for (const auto& [id, pad] : pads_) {
        glm::vec2 v(pad.axes[axisX], pad.axes[axisY]);
        if (invertY) v.y = -v.y;  // the platform reports stick-down as positive
        const float len = glm::length(v);
        // The dead zone is round, measured on the length and not per axis. At 0.2 a push of 0.6
        // comes out as 0.5 and a full push as 1. A stick at rest leaves here, before the division
        // by len.
        if (len <= stickDeadZone) continue;
        // Rescale past the dead zone so a small push starts from zero, not from the edge.
        sum += v / len * std::min(1.0f, (len - stickDeadZone) / (1.0f - stickDeadZone));
    }
    return sum;
}

glm::vec2 InputSystem::lookStick() const {
    glm::vec2 v = stick(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, true);
    // Pads are summed, so two pushed together can go beyond 1.
    return glm::clamp(v, -1.0f, 1.0f);
}

glm::vec2 InputSystem::touchMove() const {
    glm::vec2 sum(0.0f);
    // Not limited here; getAxis clamps the total.
    for (const auto& [holder, v] : touchMoves_) sum += v;
    return sum;
}

float InputSystem::getAxis(std::string_view axisName) const {
    const glm::vec2 padMove = stick(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, true);
    const glm::vec2 touch = touchMove();
    if (axisName == "Horizontal") {
        float v = keyAxis(keys_, KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow);
        // The sources are added before the clamp: D held with a stick at -0.4 gives 0.6, and D
        // with a full push to the right stays 1.
        return std::clamp(v + padMove.x + touch.x + virtualMove_.x, -1.0f, 1.0f);
    }
    if (axisName == "Vertical") {
        float v = keyAxis(keys_, KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow);
        return std::clamp(v + padMove.y + touch.y + virtualMove_.y, -1.0f, 1.0f);
    }
    std::string n(axisName);
    // Names are compared exactly, so "horizontal" is unknown. Each name is logged once, because an
    // axis may be read every frame.
    if (std::find(unknownAxesLogged_.begin(), unknownAxesLogged_.end(), n) == unknownAxesLogged_.end()) {
        unknownAxesLogged_.push_back(n);
        log("Input: unknown axis \"" + n + "\" reads 0");
    }
    return 0.0f;
}

glm::vec2 InputSystem::moveInput() const {
    glm::vec2 m(getAxis("Horizontal"), getAxis("Vertical"));
    const float len = glm::length(m);
    // W with D gives (1, 1), which becomes about (0.71, 0.71), so diagonals are no faster. Shorter
    // input is kept, so a light push stays light.
    return len > 1.0f ? m / len : m;
}

// ---------------------------------------------------------------- the on-screen kit

void InputSystem::holdKey(const void* holder, KeyCode k, bool held) {
    // The holder's address serves only as a key and is not followed. Each holder has one key at a
    // time, which stays held until the same holder passes false.
    if (held)
        heldByWidgets_[holder] = k;
    else
        heldByWidgets_.erase(holder);
}

void InputSystem::setTouchMove(const void* holder, glm::vec2 move) {
    // A stick at rest is taken out of the map, so only widgets that are moving have an entry.
    if (move == glm::vec2(0.0f))
        touchMoves_.erase(holder);
    else
        touchMoves_[holder] = move;
}

// ---------------------------------------------------------------- pointer capture

bool InputSystem::wantsPointerCapture() const {
    // escapeReleased_ overrides what the route wants until a click on the game view clears it.
    if (!captureAllowed_ || escapeReleased_) return false;
    Engine* e = Engine::current();
    if (!e) return false;
    // A paused game means a panel is up and wants the pointer.
    if (e->time().timeScale < 0.01f) return false;
    // Without a route nothing asks for the mouse, so it stays free.
    return route_ && route_->viewWantsCapture();
}

void InputSystem::updateCapture() {
    // While the mouse button is held as a finger, capture waits for its release.
    const bool want = wantsPointerCapture() && !mouseButtonHeld_;
    // SDL is called only when the state changes, not every frame.
    if (want == captured_) return;
    // Set before the headless check, so that without a window mouse motion still turns into look.
    captured_ = want;
    Engine* e = Engine::current();
    if (!e || e->headless()) return;
    // A refusal leaves captured_ as set and is logged only the first time.
    if (SDL_SetRelativeMouseMode(captured_ ? SDL_TRUE : SDL_FALSE) != 0 && !captureFailureLogged_) {
        captureFailureLogged_ = true;
        log(std::string("Input: cannot capture the mouse: ") + SDL_GetError());
    }
}

}  // namespace eng
