// The player: a first-person body with its camera at eye height and the on-screen controls, and
// the temporary camera behind the objective panel. The body stays inactive until the level set-up
// places it at the level's spawn point.
#include "content/house/house_layout.h"
#include "content/levels/level_parts.h"
#include "content/levels/level_table.h"
#include "engine/controls/first_person_controller.h"
#include "engine/controls/touch_controls.h"
#include "engine/physics/character_capsule.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace level {
namespace {

// The kit's controls are faint on purpose; their labels get a dark plate and an outline so they
// read on a white wall as well as on the sky.
void makeReadable(eng::GameObject& go) {
    if (auto* img = go.getComponent<eng::Image>(); img && go.name() != "LookPad" && go.name() != "Knob")
        img->color = {0.05f, 0.05f, 0.08f, 0.6f};
    if (auto* t = go.getComponent<eng::Text>()) {
        t->color = {1.0f, 1.0f, 1.0f, 1.0f};
        t->style = eng::FontStyle::Bold;
        t->outline = true;
        t->outlineColor = {0.0f, 0.0f, 0.0f, 1.0f};
        t->outlineWidth = 2.5f;
    }
    for (const auto& child : go.children()) makeReadable(*child);
}

}  // namespace

void buildPlayer(eng::Scene& s) {
    auto& p = s.create("Player");
    p.setTag("Player");
    // Asleep at the first level's spawn point until a level places it at its own.
    const LevelTable& shipped = shippedLevelTable();
    if (!shipped.levels.empty() && shipped.levels[0].spawn) {
        p.transform().setPosition(shipped.levels[0].spawn->position);
        p.transform().setEulerAngles({0.0f, shipped.levels[0].spawn->yaw, 0.0f});
    }
    // The camera first: the controller pitches its object's first child.
    auto& cam = s.create("PlayerCamera", &p);
    cam.setTag("MainCamera");
    cam.transform().setLocalPosition({0.0f, house::kEyeHeight, 0.0f});
    auto& camera = cam.addComponent<eng::Camera>();
    camera.fieldOfView = 64.0f;
    camera.nearClip = 0.05f;
    camera.farClip = 400.0f;
    auto& capsule = p.addComponent<eng::CharacterCapsule>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    capsule.center = {0.0f, 0.9f, 0.0f};
    auto& fpc = p.addComponent<eng::FirstPersonController>();
    fpc.walkSpeed = 10.0f;  // the level set-up sets it for the mode
    fpc.runSpeed = 15.0f;
    fpc.cameraObject = &cam;
    p.setActive(false);

    // The on-screen controls on their own canvas, the first child of PlayerControls; hidden until
    // the player is placed.
    auto& controls = s.create("PlayerControls");
    auto& controlsCanvas = s.create("ControlsCanvas", &controls);
    eng::TouchControls::build(controlsCanvas);
    makeReadable(controlsCanvas);
    controlsCanvas.getComponent<eng::Canvas>()->setEnabled(false);

    // While the objective panel is up: the house from the garden path, the van to the right.
    auto& temp = s.create("TempCam");
    temp.transform().setPosition({-6.0f, 7.0f, 34.0f});
    temp.transform().setEulerAngles({-12.0f, -14.0f, 0.0f});
    auto& tc = temp.addComponent<eng::Camera>();
    tc.fieldOfView = 60.0f;
    tc.farClip = 400.0f;
    tc.depth = -1.0f;  // any cutscene camera that is on draws over it
}

}  // namespace level
