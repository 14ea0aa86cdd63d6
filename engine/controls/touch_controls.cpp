/*
 * Creates or binds the widgets of the on-screen kit and answers questions about them. Building
 * makes the objects under a canvas and fills the kit's handles directly, while awake searches the
 * children only for handles that are still empty. The widgets do the input work themselves; the
 * kit keeps handles to them, and key state is read through the shared Input. Children are created
 * from back to front, and that order also decides which widget gets a tap where two overlap.
 */
#include "engine/controls/touch_controls.h"

#include "engine/controls/canvas_visibility.h"
#include "engine/controls/joystick.h"
#include "engine/controls/key_button.h"
#include "engine/controls/look_pad.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

const glm::vec4 kBaseColor{1.0f, 1.0f, 1.0f, 0.25f};
const glm::vec4 kKnobColor{1.0f, 1.0f, 1.0f, 0.55f};
const glm::vec4 kButtonColor{1.0f, 1.0f, 1.0f, 0.35f};

// A widget whose centre sits `position` canvas units from `anchor` of its parent.
RectTransform& pin(GameObject& go, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto& rt = go.addComponent<RectTransform>();
    // With both anchors on one point the rectangle does not stretch with its parent, and sizeDelta
    // is its plain size.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = glm::vec2(0.5f);
    rt.sizeDelta = size;
    rt.anchoredPosition = position;
    return rt;
}

Image& roundImage(GameObject& go, glm::vec4 color, float diameter) {
    auto& img = go.addComponent<Image>();
    img.color = color;
    // Half the side makes a square image a circle: 360 across gives a radius of 180.
    img.cornerRadius = diameter * 0.5f;
    return img;
}

}  // namespace

void TouchControls::awake() {
    if (!joystick) joystick.reset(gameObject().getComponentInChildren<Joystick>(true));
    if (!lookPad) lookPad.reset(gameObject().getComponentInChildren<LookPad>(true));
    // A list that already has entries is left alone, so no button is entered twice.
    if (keyButtons.empty()) {
        std::vector<KeyButton*> found;
        gameObject().getComponentsInChildren<KeyButton>(found, true);
        for (KeyButton* b : found) keyButtons.emplace_back(b);
    }
}

TouchControls& TouchControls::build(GameObject& canvasObject) {
    // A canvas that is already there keeps its own sort order.
    if (!canvasObject.getComponent<Canvas>()) {
        auto& canvas = canvasObject.addComponent<Canvas>();
        canvas.sortOrder = -1;  // the HUD's buttons stay on top of the look pad
    }
    if (!canvasObject.getComponent<RectTransform>()) canvasObject.addComponent<RectTransform>();
    Scene& scene = canvasObject.scene();

    // Back to front: the look pad first, so the stick and the buttons take taps over it.
    GameObject& pad = scene.create("LookPad", &canvasObject);
    auto& padRect = pad.addComponent<RectTransform>();
    padRect.anchorMin = {0.5f, 0.0f};
    padRect.anchorMax = {1.0f, 1.0f};
    // Zero means exactly the area between the anchors: on a 1920 by 1080 canvas, 960 by 1080
    // units.
    padRect.sizeDelta = glm::vec2(0.0f);
    pad.addComponent<Image>().color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);  // invisible, still takes taps
    auto& look = pad.addComponent<LookPad>();

    const float half = kJoystickSize * 0.5f;
    GameObject& base = scene.create("Joystick", &canvasObject);
    // The centre lies 60 + 180 = 240 units in from the left and the bottom, which leaves the
    // margin of 60 at the base's edges.
    pin(base, {0.0f, 0.0f}, {kMargin + half, kMargin + half}, glm::vec2(kJoystickSize));
    roundImage(base, kBaseColor, kJoystickSize);
    GameObject& knob = scene.create("Knob", &base);
    pin(knob, {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(kKnobSize));
    roundImage(knob, kKnobColor, kKnobSize).raycastTarget = false;  // the base alone decides the hit
    auto& stick = base.addComponent<Joystick>();
    stick.knob.reset(&knob);

    auto& kit = canvasObject.addComponent<TouchControls>();
    kit.lookPad.reset(&look);
    kit.joystick.reset(&stick);
    const float r = kButtonSize * 0.5f;
    // The x offset is negative because the anchor is the right edge: the centre is at (-160, 160)
    // from the corner, again leaving 60 units free.
    kit.addKeyButton("RunButton", KeyCode::LeftShift, {1.0f, 0.0f}, {-(kMargin + r), kMargin + r}, kButtonSize, "RUN");
    return kit;
}

KeyButton& TouchControls::addKeyButton(const std::string& objectName, KeyCode key, glm::vec2 anchor, glm::vec2 position,
                                       float diameter, const std::string& label) {
    GameObject& go = gameObject().scene().create(objectName, &gameObject());
    pin(go, anchor, position, glm::vec2(diameter));
    roundImage(go, kButtonColor, diameter);
    auto& button = go.addComponent<KeyButton>(key);
    if (!label.empty()) {
        GameObject& text = gameObject().scene().create("Label", &go);
        text.addComponent<RectTransform>().stretch();
        auto& t = text.addComponent<Text>();
        t.text = label;
        // Scales with the button: a diameter of 200 gives a font size of 44.
        t.fontSize = diameter * 0.22f;
        t.alignment = TextAlign::MiddleCenter;
        t.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.9f);
    }
    keyButtons.emplace_back(&button);
    return button;
}

// The canvas is tested too, because disabling it hides the kit while this component stays enabled.
bool TouchControls::shown() const { return isActiveAndEnabled() && shownOnCanvas(gameObject()); }

KeyButton* TouchControls::keyButton(KeyCode k) const {
    // The handle of a destroyed button stays in the list and is passed over here.
    for (const auto& b : keyButtons)
        if (b && b->key == k) return b.get();
    return nullptr;
}

bool TouchControls::getKey(KeyCode k) { return Input::getKey(k); }

}  // namespace eng
