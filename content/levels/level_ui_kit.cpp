/*
 * Builds the buttons, shade, card and heading of the gameplay screen from the menu style's widget,
 * fill, image and text helpers. Both kinds of button name an operation on a target component and
 * add PlayButtonClick to their click callbacks. A panel starts hidden: the caller fills the card
 * it gets back, and the whole panel shows once that card's parent is made active.
 */
#include "content/levels/level_ui_kit.h"

#include "content/menus/menu_style.h"
#include "game/core/button_click.h"

using namespace menu_style;

namespace level {

eng::Text& outlined(eng::Text& t, float width) {
    t.outline = true;
    t.outlineColor = {0.0f, 0.0f, 0.0f, 1.0f};
    t.outlineWidth = width;
    return t;
}

eng::Button& hudButton(eng::Scene& s, eng::GameObject& parent, const std::string& name, const std::string& label,
                       eng::Component& target, const std::string& op, glm::vec2 anchor, glm::vec2 size,
                       glm::vec2 position) {
    auto& go = widget(s, parent, name, anchor, size, position);
    image(go, kPlate, size.y * 0.5f, true);
    // Each layer's corner radius shrinks by its inset, which keeps the curves parallel: at a
    // height of 100 the plate has 50, the rim 45 and the face 41. The height must exceed 18 for
    // the face's radius to stay positive.
    auto& rim = fill(s, go, "Rim", 5.0f);
    image(rim, {1.0f, 1.0f, 1.0f, 0.18f}, size.y * 0.5f - 5.0f);
    auto& face = fill(s, rim, "Face", 4.0f);
    image(face, kPlate, size.y * 0.5f - 9.0f);
    outlined(text(fill(s, go, "Label"), label, size.y * 0.42f, kText, eng::TextAlign::MiddleCenter, true));
    auto& b = go.addComponent<eng::Button>();
    b.setBinding(target, op);
    b.onClick.push_back(PlayButtonClick);
    return b;
}

eng::Button& panelButton(eng::Scene& s, eng::GameObject& parent, const std::string& name, const std::string& label,
                         eng::Component& target, const std::string& op, glm::vec2 position, glm::vec2 size,
                         glm::vec4 color, float textSize) {
    auto& b =
        button(s, parent, name, label, target, op, {0.5f, 0.5f}, size, position, color, eng::OpArg::none(), textSize);
    b.onClick.push_back(PlayButtonClick);
    return b;
}

eng::GameObject& panel(eng::Scene& s, eng::GameObject& canvasObject, const std::string& name, glm::vec2 cardSize,
                       glm::vec2 centre) {
    // The negative margin carries the shade far past the canvas box, so its edges stay out of
    // view.
    auto& shade = fill(s, canvasObject, name, -4000.0f);
    image(shade, kShade, 0.0f, true);
    auto& card = widget(s, shade, "Window", {0.5f, 0.5f}, cardSize, centre);
    image(card, kCard, 40.0f, true);
    shade.setActive(false);
    return card;
}

eng::Text& heading(eng::Scene& s, eng::GameObject& card, const std::string& content, float width) {
    auto& head = widget(s, card, "Heading", {0.5f, 1.0f}, {width, 110.0f}, {0.0f, -25.0f});
    auto& t = text(head, content, 72.0f, kTitle, eng::TextAlign::MiddleCenter, true);
    // Set here rather than through outlined(), which would make the outline black.
    t.outline = true;
    t.outlineColor = kTitleOutline;
    t.outlineWidth = 3.0f;
    return t;
}

}  // namespace level
