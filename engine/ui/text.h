#pragma once
// Text: a string drawn with a FreeType font inside the widget's rectangle.
// fontSize is in canvas units (it scales with the canvas); glyphs are rasterised at the pixel
// size the canvas scale gives, so text stays sharp at any window size. Text does not take taps by
// default (raycastTarget false), so a label never hides the button it sits on.
#include <glm/glm.hpp>
#include <limits>
#include <string>

#include "engine/ui/font_library.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_rect.h"

namespace eng {

class Text : public Graphic {
    ENG_COMPONENT(Text)
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 36.0f;
    FontStyle style = FontStyle::Regular;
    TextAlign alignment = TextAlign::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    // A drop shadow drawn under the text, offset in canvas units (y up).
    bool shadow = false;
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 shadowOffset{2.0f, -2.0f};
    // An outline drawn as copies around the text, `outlineWidth` canvas units out.
    bool outline = false;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 2.0f;

    void setText(std::string s) { text = std::move(s); }

    // Size in canvas units `s` takes at `fontSize`, broken to `maxWidth` canvas units (no limit by
    // default). Measured at a scale of one pixel per unit. Zero when the font is missing.
    static glm::vec2 measure(const std::string& s, float fontSize, FontStyle style = FontStyle::Regular,
                             float maxWidth = std::numeric_limits<float>::infinity());

    void draw(UiDrawContext& ctx) const override;

    // Where the glyphs land when the text is drawn in `rect` (the widget's own units, y up) at
    // `canvasScale` window pixels a unit, outline and shadow included: what a player sees of it,
    // which may reach past `rect`. Empty (all zero) when nothing would be drawn.
    UiRect inkBounds(const UiRect& rect, float canvasScale) const;

private:
    // The layout for `rect` at `canvasScale`, from the cache when nothing changed; null when
    // nothing is drawn. `unit` receives the canvas units a font pixel spans, `font` the face.
    const TextLayout* layoutFor(const UiRect& rect, float canvasScale, float& unit, Font** font = nullptr) const;

    // The last layout and what it was made for; rebuilt when any of these change.
    struct Cache {
        std::string text;
        int pixelSize = 0;
        FontStyle style = FontStyle::Regular;
        TextLayoutParams params;
        bool valid = false;
        TextLayout layout;
    };
    mutable Cache cache_;
};

}  // namespace eng
