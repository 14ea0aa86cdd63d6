#include "game/level/layout_check.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tree.h"

namespace level {
namespace {

// Below this opacity a text or a backing image is taken as not shown (a fade's last frames).
constexpr float kShownAlpha = 0.05f;
// Rounding of the layout: overruns smaller than this are not faults.
constexpr float kSlack = 0.5f;

struct ShownText {
    int node = -1;
    const eng::Text* text = nullptr;
    eng::UiRect ink;      // the text's own units
    float margin = 0.0f;  // the text's own units
    int box = -1;         // node of its box; -1: the window
    int layer = -1;       // node of its canvas or of the shade it lies under
};

const eng::UiNode& nodeAt(const eng::UiTree& tree, int i) { return tree.nodes()[static_cast<size_t>(i)]; }

bool ancestorOrSelf(const eng::UiTree& tree, int up, int node) {
    for (int i = node; i >= 0; i = nodeAt(tree, i).parent)
        if (i == up) return true;
    return false;
}

int commonAncestor(const eng::UiTree& tree, int a, int b) {
    for (int i = a; i >= 0; i = nodeAt(tree, i).parent)
        if (ancestorOrSelf(tree, i, b)) return i;
    return -1;
}

// `r` in the units of node `from`, seen in the units of node `to` (its bounds there). Widgets
// turned or scaled together (a shaking window) compare exactly in the frame they share.
eng::UiRect inFrame(const eng::UiTree& tree, const eng::UiRect& r, int from, int to) {
    const glm::mat3& out = nodeAt(tree, to).frame.toWindow;
    if (std::abs(glm::determinant(out)) < 1e-12f) return {};
    return eng::UiLayout::bounds(glm::inverse(out) * nodeAt(tree, from).frame.toWindow, r);
}

// Window pixels a unit of node `n` spans.
float pxPerUnit(const eng::UiTree& tree, int n) { return glm::length(glm::vec2(nodeAt(tree, n).frame.toWindow[0])); }

bool coversWindow(const eng::UiTree& tree, const eng::UiNode& n) {
    const eng::UiRect b = n.windowBounds();
    const glm::vec2 w = tree.windowSize();
    return b.min.x <= kSlack && b.min.y <= kSlack && b.max.x >= w.x - kSlack && b.max.y >= w.y - kSlack;
}

bool hasShownImage(const eng::UiTree& tree, const eng::UiNode& n) {
    for (int g = 0; g < n.graphicCount; ++g) {
        const auto* image = dynamic_cast<const eng::Image*>(tree.graphics()[static_cast<size_t>(n.firstGraphic + g)]);
        if (image && image->color.a * n.tint.a > kShownAlpha) return true;
    }
    return false;
}

// A full-screen shade that takes taps starts a layer of its own; otherwise the root canvas is it.
int layerOf(const eng::UiTree& tree, int node) {
    int i = node;
    for (;; i = nodeAt(tree, i).parent) {
        const eng::UiNode& n = nodeAt(tree, i);
        if (n.parent < 0 || (n.takesTaps && coversWindow(tree, n))) return i;
    }
}

int boxOf(const eng::UiTree& tree, int node) {
    for (int i = node; i >= 0; i = nodeAt(tree, i).parent) {
        const eng::UiNode& n = nodeAt(tree, i);
        if (hasShownImage(tree, n) && !coversWindow(tree, n)) return i;
    }
    return -1;
}

eng::UiRect grown(eng::UiRect r, float by) {
    r.min -= glm::vec2(by);
    r.max += glm::vec2(by);
    return r;
}

// How far `inner` reaches past `outer` on its worst side (0 when inside).
float overrun(const eng::UiRect& inner, const eng::UiRect& outer) {
    return std::max({outer.min.x - inner.min.x, outer.min.y - inner.min.y, inner.max.x - outer.max.x,
                     inner.max.y - outer.max.y, 0.0f});
}

bool overlaps(const eng::UiRect& a, const eng::UiRect& b, float slack) {
    return a.min.x + slack < b.max.x && b.min.x + slack < a.max.x && a.min.y + slack < b.max.y &&
           b.min.y + slack < a.max.y;
}

std::string pixels(float v) { return std::to_string(static_cast<long>(std::lround(v))) + " px"; }

std::vector<ShownText> shownTexts(const eng::UiTree& tree) {
    std::vector<ShownText> out;
    for (int i = 0; i < static_cast<int>(tree.nodes().size()); ++i) {
        const eng::UiNode& n = nodeAt(tree, i);
        for (int g = 0; g < n.graphicCount; ++g) {
            const auto* t = dynamic_cast<const eng::Text*>(tree.graphics()[static_cast<size_t>(n.firstGraphic + g)]);
            if (!t || t->text.empty() || t->color.a * n.tint.a <= kShownAlpha) continue;
            ShownText s;
            s.ink = t->inkBounds(n.frame.rect, n.frame.canvasScale);
            if (s.ink.width() <= 0.0f || s.ink.height() <= 0.0f) continue;
            s.node = i;
            s.text = t;
            s.margin = std::max(std::min(kTextMarginShare * t->fontSize, kTextMarginMost),
                                2.0f / std::max(n.frame.canvasScale, 1e-3f));
            s.box = boxOf(tree, i);
            s.layer = layerOf(tree, i);
            out.push_back(s);
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> layoutFaults(eng::UiSystem& ui) {
    const eng::UiTree& tree = ui.layoutNow();
    const std::vector<ShownText> texts = shownTexts(tree);
    const eng::UiRect window{glm::vec2(0.0f), tree.windowSize()};
    std::vector<std::string> faults;
    auto path = [&tree](int node) { return nodeAt(tree, node).object->path(); };
    auto say = [&faults](const std::string& line) {
        if (std::find(faults.begin(), faults.end(), line) == faults.end()) faults.push_back(line);
    };
    // Does text `t`'s ink, grown by `by` of its units, run onto node `n`'s rectangle?
    auto runsOnto = [&tree](const ShownText& t, float by, int n) {
        const int frame = commonAncestor(tree, t.node, n);
        if (frame < 0) return false;
        const eng::UiRect ink = inFrame(tree, grown(t.ink, by), t.node, frame);
        const eng::UiRect other = inFrame(tree, nodeAt(tree, n).frame.rect, n, frame);
        return overlaps(ink, other, kSlack / std::max(pxPerUnit(tree, frame), 1e-3f));
    };

    for (const ShownText& t : texts) {
        const std::string name = path(t.node) + " \"" + t.text->text + "\"";
        const eng::UiRect onWindow = eng::UiLayout::bounds(nodeAt(tree, t.node).frame.toWindow, t.ink);
        if (const float off = overrun(onWindow, window); off > kSlack)
            say(name + " reaches " + pixels(off) + " past the window");
        if (t.box >= 0) {
            const eng::UiRect inBox = inFrame(tree, grown(t.ink, t.margin), t.node, t.box);
            const float off = overrun(inBox, nodeAt(tree, t.box).frame.rect) * pxPerUnit(tree, t.box);
            if (off > kSlack)
                say(name + " comes " + pixels(off) + " too near the edge of " + path(t.box) + " (margin " +
                    pixels(t.margin * pxPerUnit(tree, t.node)) + ")");
        } else {
            const float m = t.margin * pxPerUnit(tree, t.node);
            const eng::UiRect inside{window.min + glm::vec2(m), window.max - glm::vec2(m)};
            if (const float off = overrun(onWindow, inside); off > kSlack)
                say(name + " comes " + pixels(off) + " too near the edge of the window (margin " + pixels(m) + ")");
        }

        // Buttons of its layer that it is not part of keep the margin from it.
        for (int k = 0; k < static_cast<int>(tree.nodes().size()); ++k) {
            const eng::UiNode& n = nodeAt(tree, k);
            if (!n.button || ancestorOrSelf(tree, k, t.node) || layerOf(tree, k) != t.layer) continue;
            if (runsOnto(t, t.margin, k)) say(name + " is within its margin of the button " + path(k));
        }
    }

    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const ShownText& a = texts[i];
            const ShownText& b = texts[j];
            if (a.layer != b.layer || ancestorOrSelf(tree, a.node, b.node) || ancestorOrSelf(tree, b.node, a.node))
                continue;
            const std::string names =
                path(a.node) + " \"" + a.text->text + "\" and " + path(b.node) + " \"" + b.text->text + "\"";
            const int frame = commonAncestor(tree, a.node, b.node);
            const float slack = kSlack / std::max(pxPerUnit(tree, frame), 1e-3f);
            if (overlaps(inFrame(tree, a.ink, a.node, frame), inFrame(tree, b.ink, b.node, frame), slack)) {
                say(names + " overlap");
                continue;
            }
            // A text running onto the plate or card another text sits on hides behind it or covers it.
            auto intoBox = [&](const ShownText& t, const ShownText& other) {
                return other.box >= 0 && other.box != t.box && !ancestorOrSelf(tree, other.box, t.node) &&
                       runsOnto(t, 0.0f, other.box);
            };
            if (intoBox(a, b) || intoBox(b, a)) say(names + ": one runs onto the other's box");
        }
    }
    return faults;
}

}  // namespace level
