#pragma once
// UiTree: every visible widget of every enabled root canvas, laid out, in back-to-front order.
// Rebuilt from the scenes on demand (each frame, and before each pointer event); it holds plain
// pointers to scene objects, so it is only valid until the scenes next change.
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/render/ui_draw_list.h"
#include "engine/ui/ui_layout.h"

namespace eng {

class Button;
class Canvas;
class Component;
class GameObject;
class Graphic;

struct UiNode {
    GameObject* object = nullptr;
    int parent = -1;  // index of the parent node; -1 for a root canvas
    UiFrame frame;
    // The box round the node in window pixels, top-left origin. Worked out when asked for: only
    // taps and the tests of what is on screen need it, not each frame's layout.
    UiRect windowBounds() const { return UiLayout::bounds(frame.toWindow, frame.rect); }
    glm::vec4 tint{1.0f};          // from the buttons on this object and above it
    Button* button = nullptr;      // an enabled Button on this object
    Component* handler = nullptr;  // an enabled PointerHandler component on this object
    bool takesTaps = false;        // a raycast-target graphic or a button
    int firstGraphic = 0;          // this node's enabled graphics in UiTree::graphics()
    int graphicCount = 0;
};

// What a point on the window hits.
struct UiHit {
    GameObject* object = nullptr;  // the top-most widget taking taps there; null: nothing
    Button* button = nullptr;      // the button it belongs to, if that comes first walking up
    Component* handler = nullptr;  // or the pointer handler it belongs to
    explicit operator bool() const { return object != nullptr; }
};

class UiTree {
public:
    void rebuild(glm::vec2 windowPx);
    const std::vector<UiNode>& nodes() const { return nodes_; }
    const std::vector<Graphic*>& graphics() const { return graphics_; }
    glm::vec2 windowSize() const { return window_; }
    UiHit hitTest(glm::vec2 px) const;
    // The node of an object, or null when it is not in the tree (inactive, not on an enabled canvas).
    const UiNode* nodeOf(const GameObject& object) const;
    // Appends every graphic, back to front.
    void draw(UiDrawList& list) const;

private:
    // Adds `object` (laid out in `parent`'s frame, or as a root canvas) and its subtree.
    void visit(GameObject& object, int parent, const Canvas* rootCanvas);

    glm::vec2 window_{0.0f};
    std::vector<UiNode> nodes_;
    std::vector<Graphic*> graphics_;
    mutable std::unordered_map<const GameObject*, int> index_;
    mutable bool indexed_ = false;
};

}  // namespace eng
