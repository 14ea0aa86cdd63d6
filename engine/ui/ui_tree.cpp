#include "engine/ui/ui_tree.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

// What a component is to the UI.
struct Parts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    Graphic* graphic = nullptr;
    const SafeAreaFrame* safeArea = nullptr;
    bool handler = false;  // a PointerHandler
};

// By exact type alone: comparing the type-name strings by address would hold only where the
// compiler merged identical literals, which an instrumented build does not do. The type records
// are compared by address, which costs no string compare for the many widgets that are not T;
// should a program ever hold two records of one type, the casts below still tell it.
template <class T>
bool isExactly(const std::type_info& type) {
    return &type == &typeid(T);
}

enum Cast : unsigned { kRect = 1, kCanvas = 2, kButton = 4, kGraphic = 8, kSafeArea = 16, kHandler = 32 };

// The UI roles a component of this dynamic type plays. Whether a cast succeeds depends on the
// object's dynamic type alone, so the answer for one component holds for every other of its type.
unsigned castsOf(const std::type_info& type, Component* c) {
    thread_local std::unordered_map<const std::type_info*, unsigned> known;
    if (auto it = known.find(&type); it != known.end()) return it->second;
    unsigned casts = 0;
    if (dynamic_cast<RectTransform*>(c)) casts |= kRect;
    if (dynamic_cast<Canvas*>(c)) casts |= kCanvas;
    if (dynamic_cast<Button*>(c)) casts |= kButton;
    if (dynamic_cast<Graphic*>(c)) casts |= kGraphic;
    if (dynamic_cast<const SafeAreaFrame*>(c)) casts |= kSafeArea;
    if (dynamic_cast<PointerHandler*>(c)) casts |= kHandler;
    known.emplace(&type, casts);
    return casts;
}

// The UI's own widget types are recognised by exact type, which is far cheaper than a chain of
// dynamic casts on every widget every frame; anything else goes through the casts.
Parts partsOf(Component* c) {
    Parts p;
    const std::type_info& type = typeid(*c);
    if (isExactly<RectTransform>(type)) {
        p.rect = static_cast<RectTransform*>(c);
    } else if (isExactly<Image>(type)) {
        p.graphic = static_cast<Image*>(c);
    } else if (isExactly<Text>(type)) {
        p.graphic = static_cast<Text*>(c);
    } else if (isExactly<Button>(type)) {
        p.button = static_cast<Button*>(c);
    } else if (isExactly<Canvas>(type)) {
        p.canvas = static_cast<Canvas*>(c);
    } else if (isExactly<SafeAreaFrame>(type)) {
        p.safeArea = static_cast<SafeAreaFrame*>(c);
    } else {
        // Most components on widgets are none of these (game scripts, sounds): which casts a type
        // allows is worked out once, so they cost no cast at all in later layouts.
        const unsigned casts = castsOf(type, c);
        if (casts & kRect) p.rect = dynamic_cast<RectTransform*>(c);
        if (casts & kCanvas) p.canvas = dynamic_cast<Canvas*>(c);
        if (casts & kButton) p.button = dynamic_cast<Button*>(c);
        if (casts & kGraphic) p.graphic = dynamic_cast<Graphic*>(c);
        if (casts & kSafeArea) p.safeArea = dynamic_cast<const SafeAreaFrame*>(c);
        p.handler = (casts & kHandler) != 0;
    }
    return p;
}

}  // namespace

void UiTree::rebuild(glm::vec2 windowPx) {
    window_ = windowPx;
    nodes_.clear();
    graphics_.clear();
    index_.clear();
    indexed_ = false;

    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::all())
        if (c->isActiveAndEnabled() && !c->gameObject().destroyQueued() && c->gameObject().scene().live() &&
            c->isRoot())
            roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });

    for (Canvas* c : roots) visit(c->gameObject(), -1, c);
}

void UiTree::visit(GameObject& object, int parent, const Canvas* rootCanvas) {
    // One pass over the components finds everything the node needs.
    RectTransform* rt = nullptr;
    const Canvas* canvas = nullptr;
    const SafeAreaFrame* safeArea = nullptr;
    UiNode node;
    node.object = &object;
    node.parent = parent;
    node.firstGraphic = static_cast<int>(graphics_.size());
    for (auto& comp : object.components()) {
        Component* c = comp.get();
        if (!c->alive()) continue;
        const Parts p = partsOf(c);
        if (p.rect) {
            if (!rt) rt = p.rect;
            continue;
        }
        if (p.canvas) {
            if (!canvas) canvas = p.canvas;
            continue;
        }
        if (p.safeArea) {
            if (!safeArea) safeArea = p.safeArea;
            continue;
        }
        if (!c->enabled()) continue;
        if (p.button) {
            if (!node.button) node.button = p.button;
            node.takesTaps = true;
        } else if (p.graphic) {
            graphics_.push_back(p.graphic);
            if (p.graphic->raycastTarget) node.takesTaps = true;
        }
        if (!node.handler && p.handler) node.handler = c;
    }
    // A disabled nested canvas hides its subtree (a disabled root never gets here).
    if (canvas && !canvas->enabled()) {
        graphics_.resize(static_cast<size_t>(node.firstGraphic));
        return;
    }
    node.graphicCount = static_cast<int>(graphics_.size()) - node.firstGraphic;

    const UiNode* up = parent >= 0 ? &nodes_[static_cast<size_t>(parent)] : nullptr;
    if (!up)
        node.frame = safeArea ? UiLayout::safeAreaFrame(UiRect{glm::vec2(0.0f), window_}, *safeArea)
                              : UiLayout::canvasFrame(*rootCanvas, window_);
    else
        node.frame = safeArea ? UiLayout::safeAreaFrame(up->windowBounds(), *safeArea)
                              : UiLayout::childFrame(up->frame, rt, object);
    node.tint = up ? up->tint : glm::vec4(1.0f);
    if (node.button) node.tint *= node.button->currentTint();
    if (rt) UiLayout::store(*rt, node.frame);

    const int self = static_cast<int>(nodes_.size());
    nodes_.push_back(node);
    for (auto& child : object.children())
        if (child->activeSelf() && !child->destroyQueued()) visit(*child, self, rootCanvas);
}

UiHit UiTree::hitTest(glm::vec2 px) const {
    for (size_t i = nodes_.size(); i-- > 0;) {
        const UiNode& n = nodes_[i];
        if (!n.takesTaps || !n.windowBounds().contains(px)) continue;
        if (std::abs(glm::determinant(n.frame.toWindow)) < 1e-12f) continue;
        const glm::vec2 local = UiLayout::apply(glm::inverse(n.frame.toWindow), px);
        if (!n.frame.rect.contains(local)) continue;
        UiHit hit;
        hit.object = n.object;
        for (int j = static_cast<int>(i); j >= 0; j = nodes_[static_cast<size_t>(j)].parent) {
            const UiNode& up = nodes_[static_cast<size_t>(j)];
            // A handler with a button on the same object (a slider) gets both: the button
            // for focus and reachability, the handler for the pointer.
            if (up.button || up.handler) {
                hit.button = up.button;
                hit.handler = up.handler;
                break;
            }
        }
        return hit;
    }
    return {};
}

const UiNode* UiTree::nodeOf(const GameObject& object) const {
    if (!indexed_) {
        for (size_t i = 0; i < nodes_.size(); ++i) index_.emplace(nodes_[i].object, static_cast<int>(i));
        indexed_ = true;
    }
    auto it = index_.find(&object);
    return it == index_.end() ? nullptr : &nodes_[static_cast<size_t>(it->second)];
}

void UiTree::draw(UiDrawList& list) const {
    for (const UiNode& n : nodes_) {
        if (n.graphicCount == 0) continue;
        UiDrawContext ctx{list, n.frame.toWindow, n.frame.rect, n.tint, n.frame.canvasScale};
        for (int i = 0; i < n.graphicCount; ++i) graphics_[static_cast<size_t>(n.firstGraphic + i)]->draw(ctx);
    }
}

}  // namespace eng
