/*
 * Builds a two-level UI object, a shaded image with a text child, from the measurements in a look
 * structure.
 */
#include "game/settings/overlay_plate.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

eng::Text& makeOverlayPlate(eng::GameObject& canvas, const char* name, const OverlayPlateLook& look) {
    eng::GameObject& plate = canvas.scene().create(name, &canvas);
    plate.addComponent<eng::RectTransform>().place(look.anchor, look.size, look.position);
    auto& shade = plate.addComponent<eng::Image>();
    shade.color = glm::vec4(0.0f, 0.0f, 0.0f, look.shadeAlpha);
    shade.cornerRadius = look.cornerRadius;
    shade.raycastTarget = false;

    // The label must stay a direct child of the plate: Captions and FrameRatePlate reach the plate
    // by asking the returned text's object for its parent.
    eng::GameObject& label = canvas.scene().create("Text", &plate);
    label.addComponent<eng::RectTransform>().stretch(8.0f);
    auto& text = label.addComponent<eng::Text>();
    text.fontSize = look.fontSize;
    text.color = glm::vec4(1.0f);
    text.alignment = eng::TextAlign::MiddleCenter;
    text.style = eng::FontStyle::Bold;
    text.raycastTarget = false;
    // Starts hidden; the owning component switches it on when it has something to show.
    plate.setActive(false);
    return text;
}
