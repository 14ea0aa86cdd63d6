#pragma once
// Widgets of the gameplay screen: the dark plate HUD texts and buttons sit on, outlined text, the
// panels' shade and card, and the panels themselves (level_panels.cpp).
#include <glm/glm.hpp>
#include <string>

#include "content/menus/menu_style.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class UIManager;

namespace level {

// Dark enough that white text on it keeps better than 4.5:1 over the brightest wall or sky.
inline constexpr glm::vec4 kPlate{0.03f, 0.03f, 0.06f, 0.74f};

eng::Text& outlined(eng::Text& t, float width = 3.0f);

// A HUD button: a dark round plate with a bold white outlined label; it clicks when tapped.
eng::Button& hudButton(eng::Scene& s, eng::GameObject& parent, const std::string& name, const std::string& label,
                       eng::Component& target, const std::string& op, glm::vec2 anchor, glm::vec2 size,
                       glm::vec2 position);
// A panel button in the menus' style that clicks when tapped.
eng::Button& panelButton(eng::Scene& s, eng::GameObject& parent, const std::string& name, const std::string& label,
                         eng::Component& target, const std::string& op, glm::vec2 position, glm::vec2 size,
                         glm::vec4 color, float textSize = menu_style::kButtonText);
// A full-screen shade that takes every tap (named `name`, inactive) with a card as its first
// child at `centre` (offset from the box's centre); returns the card.
eng::GameObject& panel(eng::Scene& s, eng::GameObject& canvas, const std::string& name, glm::vec2 cardSize,
                       glm::vec2 centre);
// The card's heading in the titles' mustard, along its top.
eng::Text& heading(eng::Scene& s, eng::GameObject& card, const std::string& content, float width);

// Every panel of the gameplay screen on its own canvas, wired into `ui`.
void buildPanels(eng::Scene& s, UIManager& ui);

}  // namespace level
