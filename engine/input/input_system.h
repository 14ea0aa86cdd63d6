#pragma once
// InputSystem: the frame's input. The app owns the platform's event pump and hands every event
// to handleEvent(); beginFrame() (the first phase of a frame) turns what was queued into this
// frame's state: held keys and their down/up edges, the pointer list, movement and look.
//
// Sources that all end up in the same controls:
//   keyboard and mouse   W A S D / arrows move, the captured mouse looks, left Shift runs
//   touch                fingers go to the UI first; the on-screen kit (TouchControls) turns
//                        them into movement (joystick), look (look pad) and held keys (buttons)
//   gamepad              left stick or d-pad moves, right stick looks, left trigger or left
//                        shoulder runs (reported as left Shift)
//   scripts and tests    injectKey, injectLook, setVirtualMove
//
// Every press is seen held for at least one frame: a release that arrives in the same batch as
// its press waits, with everything queued after it, for the next frame.
#include <deque>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/input/key_state.h"
#include "engine/input/pointer.h"
#include "engine/input/pointer_route.h"
#include "engine/scene/subsystem.h"

union SDL_Event;

namespace eng {

class InputSystem : public Subsystem {
public:
    // Registers the "key" script command with the current engine's automation.
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    const char* name() const override { return "Input"; }
    // The current engine's input system, or nullptr when it has none.
    static InputSystem* find();

    // Queues one platform event (keyboard, mouse, touch, game controller, window focus).
    void handleEvent(const SDL_Event& event);
    void beginFrame() override;

    // --- keys, this frame ---
    bool getKey(KeyCode k) const { return keys_.held(k); }
    bool getKeyDown(KeyCode k) const { return keys_.wentDown(k); }
    bool getKeyUp(KeyCode k) const { return keys_.wentUp(k); }

    // --- axes, -1..1 ---
    // "Horizontal" (right positive) and "Vertical" (forward positive) from keys, the gamepad's
    // left stick, the on-screen joystick and the virtual move. Unknown names read 0 (logged once).
    float getAxis(std::string_view axisName) const;
    // Both axes together, no longer than 1 (diagonals are not faster).
    glm::vec2 moveInput() const;

    // --- look, this frame ---
    // Degrees at sensitivity 1 (x turns right, y looks up) from the captured mouse and the look pad.
    glm::vec2 lookDegrees() const { return frameLook_; }
    // Exact degrees asked for by injectLook, not scaled by any sensitivity.
    glm::vec2 injectedLook() const { return frameInjectedLook_; }
    // The gamepad's right stick, -1..1 (x right, y up); a rate, scaled by the controller.
    glm::vec2 lookStick() const;

    // --- pointers (touches, and the mouse while its left button is held and it is not captured) ---
    const std::vector<Pointer>& pointers() const { return pointers_; }
    const Pointer* pointer(int id) const;

    // --- injection: scripts, tests and the goto command ---
    // A key press or release, seen by the next frame as a keyboard key would be.
    void injectKey(KeyCode k, bool down);
    // Turns the view by these degrees over the next frame (x right, y up), exactly.
    void injectLook(float yawDegrees, float pitchDegrees);
    // A movement input held until changed, as if the joystick were held there (x right, y forward).
    void setVirtualMove(glm::vec2 move) { virtualMove_ = move; }
    glm::vec2 virtualMove() const { return virtualMove_; }

    // --- what the on-screen kit feeds in (keyed by the widget, so each one releases its own) ---
    void holdKey(const void* holder, KeyCode k, bool held);
    void setTouchMove(const void* holder, glm::vec2 move);
    void addTouchLook(glm::vec2 degrees) { pendingLook_ += degrees; }
    glm::vec2 touchMove() const;

    // --- where pointers go first, and when the view wants the mouse (see pointer_route.h) ---
    // Without a route pointers reach no widget and the mouse is never captured.
    void setPointerRoute(std::unique_ptr<PointerRoute> route) { route_ = std::move(route); }

    // --- pointer capture (relative mouse mode on a desktop) ---
    // Captured while the route says the game view wants it (a player may look, the on-screen
    // controls are shown), the game is not paused (a panel is up) and Escape has not released it;
    // a click on the game view captures it again (once its button is released). Evaluated at the
    // end of beginFrame; only a windowed run tells the platform.
    bool pointerCaptured() const { return captured_; }
    bool wantsPointerCapture() const;
    // Lets the app or a panel forbid capture altogether (default: allowed).
    void setPointerCaptureAllowed(bool allowed) { captureAllowed_ = allowed; }
    bool releasedByEscape() const { return escapeReleased_; }

    // Tuning.
    float mouseDegreesPerPixel = 0.15f;
    float stickDeadZone = 0.2f;
    float triggerThreshold = 0.5f;

private:
    enum class Kind {
        KeyDown,
        KeyUp,
        PadKeyDown,
        PadKeyUp,
        PointerDown,
        PointerMove,
        PointerUp,
        MouseLook,
        Look,
        PadAxis,
        PadRemoved,
        FocusLost
    };
    struct Queued {
        Kind kind;
        int code = 0;  // key code, pointer id, pad axis
        int pad = 0;   // game controller instance
        glm::vec2 v{0.0f};
    };
    struct Pad {
        float axes[6] = {0, 0, 0, 0, 0, 0};  // SDL axis order, normalised to -1..1 / 0..1
        KeySet held;
        void* handle = nullptr;  // the opened SDL_GameController, closed with the pad
    };

    void push(Queued q) { queue_.push_back(q); }
    void openGamepadSupport();
    void translateEvent(const SDL_Event& e);
    int fingerPointerId(long long touchId, long long fingerId, bool allocate);
    // Applies one queued event; false when it must wait for the next frame.
    bool apply(const Queued& q);
    void pointerDown(int id, glm::vec2 pos);
    void pointerMove(int id, glm::vec2 pos);
    void pointerEnd(int id, glm::vec2 pos);
    KeySet composeHeld() const;
    glm::vec2 stick(int axisX, int axisY, bool invertY) const;
    void updateCapture();

    std::unique_ptr<PointerRoute> route_;
    std::deque<Queued> queue_;
    KeyState keys_;
    KeySet keyboard_;          // keyboard, mouse buttons and injected keys
    KeySet pressedThisBatch_;  // keyboard keys that went down in the batch being applied
    std::vector<int> pointersDownThisBatch_;
    std::map<int, Pad> pads_;
    std::map<const void*, KeyCode> heldByWidgets_;
    std::map<const void*, glm::vec2> touchMoves_;
    std::vector<Pointer> pointers_;
    std::map<std::pair<long long, long long>, int> fingerIds_;
    bool mouseButtonHeld_ = false;  // left button down while acting as a finger
    glm::vec2 mousePos_{0.0f};
    glm::vec2 virtualMove_{0.0f};
    glm::vec2 pendingLook_{0.0f}, frameLook_{0.0f};
    glm::vec2 pendingInjectedLook_{0.0f}, frameInjectedLook_{0.0f};
    bool captured_ = false;
    bool captureFailureLogged_ = false;
    bool padsInitTried_ = false;
    bool padsInitialised_ = false;
    bool captureAllowed_ = true;
    bool escapeReleased_ = false;
    mutable std::vector<std::string> unknownAxesLogged_;
};

}  // namespace eng
