#pragma once
// The look shared by every menu screen: one palette, one title style, one button style and the
// coin counter in the top-right corner.
//
// Layout rules. A screen is laid out in a 1920×1080 box (canvas units, y up) that is scaled to fit
// the window's safe area and centred in it, so nothing a player reads or presses is cut off at
// 4:3 or lost under a notch at 21:9; only the backdrop runs to the window's edges. The adverts
// are drawn at the same scale from the safe area's corners, so in box units they never reach
// further than the keep-out zones below: the banner strip at the bottom centre (every screen) and
// the big banner at the top left (the first scene, the loading screen and the menu's panels).
// Screens that show the big banner keep their content right of it (kClearOfBigBanner).
#include <glm/glm.hpp>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace menu_style {

inline constexpr glm::vec2 kBox{1920.0f, 1080.0f};
// The zones the shipped advert placements can cover, in box units (y up), with a margin.
// Banner: 320×50 at the bottom centre; big banner: 300×250 at the top left (2.25 units a size unit).
inline constexpr float kAdMargin = 30.0f;
inline constexpr eng::UiRect kBannerZone{{960.0f - 360.0f - kAdMargin, 0.0f},
                                         {960.0f + 360.0f + kAdMargin, 112.5f + kAdMargin}};
inline constexpr eng::UiRect kBigBannerZone{{0.0f, 1080.0f - 562.5f - kAdMargin}, {675.0f + kAdMargin, 1080.0f}};
// Where a screen that shows the big banner puts its content: right of the big banner, above the
// banner strip. Its centre as an offset from the box's centre, and its size.
inline constexpr eng::UiRect kClearOfBigBanner{{kBigBannerZone.max.x, kBannerZone.max.y}, {1900.0f, 1060.0f}};
inline constexpr glm::vec2 kClearCentre{(kClearOfBigBanner.min.x + kClearOfBigBanner.max.x) / 2.0f - 960.0f,
                                        (kClearOfBigBanner.min.y + kClearOfBigBanner.max.y) / 2.0f - 540.0f};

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

// A root canvas holding the screen's 1920×1080 box, fitted into the safe area (see above); later
// sort orders draw on top.
eng::GameObject& canvas(eng::Scene& s, const std::string& name = "Canvas", int sortOrder = 0);
// The night background with a lighter band and a few "stars": its own canvas ("Backdrop") under
// the screen's, filling the whole window; it takes the taps beside the screen's buttons.
void background(eng::Scene& s);

eng::Image& image(eng::GameObject& go, glm::vec4 color, float corner = 0.0f, bool takesTaps = false);
eng::Text& text(eng::GameObject& go, const std::string& content, float size, glm::vec4 color,
                eng::TextAlign align = eng::TextAlign::MiddleCenter, bool bold = false);

// The screen's big title at the top centre, `width` units wide (no wider than its words need, so
// it does not reach the corner buttons).
eng::Text& title(eng::Scene& s, eng::GameObject& parent, const std::string& content, float size = 110.0f,
                 glm::vec2 position = glm::vec2(0.0f, -50.0f), float width = 1100.0f);

// How far a button's label stands in from its face, on every side.
inline constexpr float kLabelInset = 10.0f;
// The size a button label of `textSize` is set at on a face `buttonWidth` wide: smaller when one
// of its words would not fit on a line.
float fittedLabelSize(const std::string& label, float textSize, float buttonWidth);

// A rounded button with a bold label, bound to `op` (with `arg`) of `target`; a label whose
// longest word is too wide for the face is set smaller.
eng::Button& button(eng::Scene& s, eng::GameObject& parent, const std::string& name, const std::string& label,
                    eng::Component& target, const std::string& op, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                    glm::vec4 color, eng::OpArg arg = eng::OpArg::none(), float textSize = kButtonText);

// The coin counter in the top-right corner; returns its number ("coinsText").
eng::Text& coinCounter(eng::Scene& s, eng::GameObject& canvas);

// A full-screen shade that blocks taps, with a card; returns the card. The shade object (named
// `name`) is what the screen shows and hides. The card sits at `centre` (offset from the box's
// centre); the panels that show the big banner use kClearCentre.
eng::GameObject& modal(eng::Scene& s, eng::GameObject& canvas, const std::string& name, glm::vec2 cardSize,
                       const std::string& heading, glm::vec2 centre = kClearCentre);

// A padlock drawn from rounded shapes, pinned to `anchor` of `parent`.
void padlock(eng::Scene& s, eng::GameObject& parent, float size, glm::vec2 anchor = glm::vec2(0.5f),
             glm::vec2 position = glm::vec2(0.0f));

}  // namespace menu_style
