#include "content/menus/menu_style.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"

namespace menu_style {

eng::GameObject& widget(eng::Scene& s, eng::GameObject& parent, const std::string& name, glm::vec2 anchor,
                        glm::vec2 size, glm::vec2 position) {
    eng::GameObject& go = s.create(name, &parent);
    go.addComponent<eng::RectTransform>().place(anchor, size, position);
    return go;
}

eng::GameObject& fill(eng::Scene& s, eng::GameObject& parent, const std::string& name, float inset) {
    eng::GameObject& go = s.create(name, &parent);
    go.addComponent<eng::RectTransform>().stretch(inset);
    return go;
}

eng::GameObject& canvas(eng::Scene& s, const std::string& name, int sortOrder) {
    eng::GameObject& go = s.create(name);
    go.addComponent<eng::Canvas>().sortOrder = sortOrder;
    go.addComponent<eng::RectTransform>().stretch();
    go.addComponent<eng::SafeAreaFrame>().referenceSize = kBox;
    return go;
}

void background(eng::Scene& s) {
    eng::GameObject& canvasObject = s.create("Backdrop");
    auto& backdrop = canvasObject.addComponent<eng::Canvas>();
    backdrop.sortOrder = -100;
    // Scaled by the window's height alone, so the band at the bottom is as tall, in the screen's
    // own units, as the box is laid out for at every shape from 16:9 to 21:9 (narrower windows
    // fit the box by width, and it stands clear above the band).
    backdrop.matchWidthOrHeight = 1.0f;
    canvasObject.addComponent<eng::RectTransform>().stretch();
    // Full-screen and tap-proof, so a tap beside the buttons reaches nothing behind the menu.
    image(fill(s, canvasObject, "Background"), kBackground, 0.0f, true);
    auto& band = s.create("Band", &canvasObject);
    auto& rt = band.addComponent<eng::RectTransform>();
    rt.anchorMin = {0.0f, 0.0f};
    rt.anchorMax = {1.0f, 0.0f};
    rt.pivot = {0.5f, 0.0f};
    rt.sizeDelta = {0.0f, 140.0f};
    image(band, kBackgroundBand);
    // A scatter of small stars, fixed so every screen looks the same.
    const glm::vec3 stars[] = {{0.07f, 0.86f, 8}, {0.18f, 0.70f, 5}, {0.29f, 0.93f, 6}, {0.41f, 0.78f, 4},
                               {0.63f, 0.90f, 7}, {0.74f, 0.72f, 5}, {0.86f, 0.95f, 4}, {0.94f, 0.66f, 6},
                               {0.12f, 0.52f, 4}, {0.90f, 0.46f, 5}, {0.52f, 0.97f, 5}, {0.35f, 0.60f, 3}};
    int i = 0;
    for (const auto& st : stars) {
        auto& star = widget(s, canvasObject, "Star" + std::to_string(i++), {st.x, st.y}, {st.z, st.z});
        image(star, {1.0f, 0.96f, 0.80f, 0.75f}, st.z / 2.0f);
    }
}

eng::Image& image(eng::GameObject& go, glm::vec4 color, float corner, bool takesTaps) {
    auto& img = go.addComponent<eng::Image>();
    img.color = color;
    img.cornerRadius = corner;
    img.raycastTarget = takesTaps;
    return img;
}

eng::Text& text(eng::GameObject& go, const std::string& content, float size, glm::vec4 color, eng::TextAlign align,
                bool bold) {
    auto& t = go.addComponent<eng::Text>();
    t.text = content;
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    t.style = bold ? eng::FontStyle::Bold : eng::FontStyle::Regular;
    return t;
}

eng::Text& title(eng::Scene& s, eng::GameObject& parent, const std::string& content, float size, glm::vec2 position,
                 float width) {
    auto& go = widget(s, parent, "Title", {0.5f, 1.0f}, {width, size * 1.4f}, position);
    auto& t = text(go, content, size, kTitle, eng::TextAlign::MiddleCenter, true);
    t.wrap = false;
    t.outline = true;
    t.outlineColor = kTitleOutline;
    t.outlineWidth = size / 22.0f;
    t.shadow = true;
    t.shadowOffset = {0.0f, -size / 14.0f};
    return t;
}

// A label may break between its words, never inside one ("CONTROL" over "S"): when its widest
// word is wider than the face, the whole label is set smaller. A little room is kept because text
// is measured at one pixel a unit and drawn at the window's scale.
float fittedLabelSize(const std::string& label, float textSize, float buttonWidth) {
    const float room = (buttonWidth - 2.0f * kLabelInset) * 0.94f;
    float widest = 0.0f;
    for (size_t start = 0; start < label.size();) {
        size_t end = label.find_first_of(" \n", start);
        if (end == std::string::npos) end = label.size();
        if (end > start)
            widest = std::max(widest,
                              eng::Text::measure(label.substr(start, end - start), textSize, eng::FontStyle::Bold).x);
        start = end + 1;
    }
    return widest > room && room > 0.0f ? textSize * room / widest : textSize;
}

eng::Button& button(eng::Scene& s, eng::GameObject& parent, const std::string& name, const std::string& label,
                    eng::Component& target, const std::string& op, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                    glm::vec4 color, eng::OpArg arg, float textSize) {
    auto& go = widget(s, parent, name, anchor, size, position);
    // A darker lip under the face gives the button some depth; children draw after their parent,
    // so the lip comes first and the face over it.
    auto& lip = widget(s, go, "Lip", {0.5f, 0.5f}, size, {0.0f, -8.0f});
    image(lip, glm::vec4(glm::vec3(color) * 0.55f, 1.0f), kCorner);
    auto& face = fill(s, go, "Face");
    image(face, color, kCorner, true);
    auto& b = go.addComponent<eng::Button>();
    b.setBinding(target, op, arg);
    if (!label.empty()) {
        auto& t = text(fill(s, face, "Label", kLabelInset), label, fittedLabelSize(label, textSize, size.x), kText,
                       eng::TextAlign::MiddleCenter, true);
        t.shadow = true;
        t.shadowOffset = {0.0f, -3.0f};
    }
    return b;
}

eng::Text& coinCounter(eng::Scene& s, eng::GameObject& canvasObject) {
    auto& pill = widget(s, canvasObject, "CoinCounter", {1.0f, 1.0f}, {300.0f, 100.0f}, {-40.0f, -40.0f});
    image(pill, {0.0f, 0.0f, 0.0f, 0.45f}, 50.0f);
    auto& coin = widget(s, pill, "CoinIcon", {0.0f, 0.5f}, {76.0f, 76.0f}, {12.0f, 0.0f});
    image(coin, kCoin, 38.0f);
    auto& inner = widget(s, coin, "CoinRim", {0.5f, 0.5f}, {50.0f, 50.0f});
    image(inner, {0.95f, 0.62f, 0.10f, 1.0f}, 25.0f);
    auto& number = widget(s, pill, "coinsText", {1.0f, 0.5f}, {190.0f, 90.0f}, {-24.0f, 0.0f});
    return text(number, "0", 52.0f, kText, eng::TextAlign::MiddleRight, true);
}

eng::GameObject& modal(eng::Scene& s, eng::GameObject& canvasObject, const std::string& name, glm::vec2 cardSize,
                       const std::string& heading, glm::vec2 centre) {
    // The shade reaches past the box to the window's edges at any window shape.
    auto& shade = fill(s, canvasObject, name, -4000.0f);
    image(shade, kShade, 0.0f, true);
    auto& card = widget(s, shade, "Card", {0.5f, 0.5f}, cardSize, centre);
    image(card, kCard, 40.0f, true);
    auto& head = widget(s, card, "Heading", {0.5f, 1.0f}, {cardSize.x - 80.0f, 110.0f}, {0.0f, -25.0f});
    auto& t = text(head, heading, 72.0f, kTitle, eng::TextAlign::MiddleCenter, true);
    t.outline = true;
    t.outlineColor = kTitleOutline;
    t.outlineWidth = 3.0f;
    return card;
}

void padlock(eng::Scene& s, eng::GameObject& parent, float size, glm::vec2 anchor, glm::vec2 position) {
    auto& lock = widget(s, parent, "Padlock", anchor, {size, size}, position);
    // Shackle: a rounded ring made of a gold shape with the card colour punched in the middle.
    auto& shackle = widget(s, lock, "Shackle", {0.5f, 1.0f}, {size * 0.62f, size * 0.62f});
    image(shackle, kCoin, size * 0.31f);
    auto& hole = widget(s, shackle, "Hole", {0.5f, 0.5f}, {size * 0.36f, size * 0.36f});
    image(hole, {0.16f, 0.11f, 0.14f, 1.0f}, size * 0.18f);
    auto& body = widget(s, lock, "Body", {0.5f, 0.0f}, {size * 0.86f, size * 0.58f});
    image(body, kCoin, size * 0.10f);
    auto& keyhole = widget(s, body, "Keyhole", {0.5f, 0.5f}, {size * 0.14f, size * 0.26f});
    image(keyhole, {0.35f, 0.22f, 0.02f, 1.0f}, size * 0.07f);
}

}  // namespace menu_style
