#pragma once
// The look shared by every menu screen: one palette, one title style, one button style and the
// coin counter in the top-right corner. Screens are laid out in canvas units on the 1920×1080
// landscape reference and scale to the window.
#include <glm/glm.hpp>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace menu_style {

// Night sky behind everything, warm "hot dog" colours in front.
inline constexpr glm::vec4 kBackground{0.090f, 0.082f, 0.200f, 1.0f};
inline constexpr glm::vec4 kBackgroundBand{0.137f, 0.118f, 0.290f, 1.0f};
inline constexpr glm::vec4 kCard{0.176f, 0.157f, 0.345f, 1.0f};
inline constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.62f};     // behind a panel, blocks taps
inline constexpr glm::vec4 kTitle{1.0f, 0.788f, 0.235f, 1.0f};  // mustard
inline constexpr glm::vec4 kTitleOutline{0.545f, 0.145f, 0.0f, 1.0f};
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kSoftText{0.80f, 0.78f, 0.92f, 1.0f};
inline constexpr glm::vec4 kPlay{0.180f, 0.769f, 0.443f, 1.0f};     // green: go
inline constexpr glm::vec4 kAction{1.0f, 0.478f, 0.102f, 1.0f};     // sausage orange
inline constexpr glm::vec4 kNeutral{0.306f, 0.353f, 0.694f, 1.0f};  // secondary buttons
inline constexpr glm::vec4 kDanger{0.902f, 0.224f, 0.275f, 1.0f};   // ketchup red
inline constexpr glm::vec4 kOff{0.40f, 0.40f, 0.46f, 1.0f};
inline constexpr glm::vec4 kCoin{1.0f, 0.800f, 0.200f, 1.0f};
inline constexpr glm::vec4 kLocked{0.07f, 0.05f, 0.14f, 0.70f};

inline constexpr float kCorner = 26.0f;
inline constexpr float kButtonText = 54.0f;

// A widget object under `parent` pinned to `anchor` with `size`, offset by `position`
// (canvas units, y up; the pivot follows the anchor).
eng::GameObject& widget(eng::Scene& s, eng::GameObject& parent, const std::string& name, glm::vec2 anchor,
                        glm::vec2 size, glm::vec2 position = glm::vec2(0.0f));
// A widget that fills its parent, inset on every side.
eng::GameObject& fill(eng::Scene& s, eng::GameObject& parent, const std::string& name, float inset = 0.0f);

// A root canvas covering the window; later sort orders draw on top.
eng::GameObject& canvas(eng::Scene& s, const std::string& name = "Canvas", int sortOrder = 0);
// The night background with a lighter band and a few "stars", filling the canvas.
void background(eng::Scene& s, eng::GameObject& canvas);

eng::Image& image(eng::GameObject& go, glm::vec4 color, float corner = 0.0f, bool takesTaps = false);
eng::Text& text(eng::GameObject& go, const std::string& content, float size, glm::vec4 color,
                eng::TextAlign align = eng::TextAlign::MiddleCenter, bool bold = false);

// The screen's big title at the top centre.
eng::Text& title(eng::Scene& s, eng::GameObject& parent, const std::string& content, float size = 110.0f,
                 glm::vec2 position = glm::vec2(0.0f, -50.0f));

// A rounded button with a bold label, bound to `op` (with `arg`) of `target`.
eng::Button& button(eng::Scene& s, eng::GameObject& parent, const std::string& name, const std::string& label,
                    eng::Component& target, const std::string& op, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                    glm::vec4 color, eng::OpArg arg = eng::OpArg::none(), float textSize = kButtonText);

// The coin counter in the top-right corner; returns its number ("coinsText").
eng::Text& coinCounter(eng::Scene& s, eng::GameObject& canvas);

// A full-screen shade that blocks taps, with a centred card; returns the card. The shade
// object (named `name`) is what the screen shows and hides.
eng::GameObject& modal(eng::Scene& s, eng::GameObject& canvas, const std::string& name, glm::vec2 cardSize,
                       const std::string& heading);

// A padlock drawn from rounded shapes, pinned to `anchor` of `parent`.
void padlock(eng::Scene& s, eng::GameObject& parent, float size, glm::vec2 anchor = glm::vec2(0.5f),
             glm::vec2 position = glm::vec2(0.0f));

}  // namespace menu_style
