/*
 * Lets scripts drive and inspect the UI through real pointer input and the current layout.
 * Commands look up the running UI system, lay out the canvases, pick a window pixel and send a
 * pointer down, one frame and a pointer up through the router. The dump functions report texts,
 * buttons and rectangles as JSON, keyed or labelled by object path. Layout must come before any
 * hit test or node lookup, and since a tap lays out again and runs a frame, whatever is needed
 * afterwards is copied out first.
 */
#include "engine/ui/ui_automation.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace eng {
namespace {

// Accepts a word only if strtod consumes it to the end, so "3px" gives nullopt. Out-of-range
// values are caught through errno, which strtod does not reset itself, and "inf" or "nan" through
// isfinite. The empty word needs its own test: strtod would stop at its end without an error and
// yield 0.
std::optional<double> parseNumber(const std::string& word) {
    if (word.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (errno != 0 || end != word.c_str() + word.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

UiSystem* currentUi() {
    Engine* e = Engine::current();
    return e ? e->subsystem<UiSystem>() : nullptr;
}

std::string pointText(glm::vec2 px) {
    std::ostringstream s;
    s << "(" << std::lround(px.x) << ", " << std::lround(px.y) << ")";
    return s.str();
}

}  // namespace

// The handlers capture nothing and look the UI up on each call, so none holds a pointer to a
// system that may be gone. Without a UI system the commands fail with a message, while "buttons"
// and "rects" dump as an empty array and object; "texts" does not ask for one.
void UiAutomation::registerWith(Automation& automation) {
    automation.registerCommand("press", [](const std::vector<std::string>& args, AutomationHost& host) {
        UiSystem* ui = currentUi();
        return ui ? press(*ui, args, host) : CommandResult::failure("no UI system is running");
    });
    automation.registerCommand("tap", [](const std::vector<std::string>& args, AutomationHost& host) {
        UiSystem* ui = currentUi();
        return ui ? tap(*ui, args, host) : CommandResult::failure("no UI system is running");
    });
    automation.registerDumpMember("texts", [] { return texts(); });
    automation.registerDumpMember("buttons", [] {
        UiSystem* ui = currentUi();
        return ui ? buttons(*ui) : nlohmann::json::array();
    });
    automation.registerDumpMember("rects", [] {
        UiSystem* ui = currentUi();
        return ui ? rects(*ui) : nlohmann::json::object();
    });
}

void UiAutomation::unregisterFrom(Automation& automation) {
    automation.unregisterDumpMember("texts");
    automation.unregisterDumpMember("buttons");
    automation.unregisterDumpMember("rects");
}

std::string UiAutomation::wantedBinding(const std::string& binding, const std::string* arg) {
    if (!arg) return binding;
    const auto v = parseNumber(*arg);
    // Numbers go through the button's own formatter so that both sides spell them alike; an
    // argument that is not a number is put between the parentheses unchanged.
    return binding + "(" + (v ? Button::formatArgument(*v) : *arg) + ")";
}

bool UiAutomation::pressable(const UiTree& tree, const Button& button) {
    if (!button.interactable || !visible(tree, button)) return false;
    const UiNode* node = tree.nodeOf(button.gameObject());
    // visible() has already established that the node exists. The centre is in the widget's own
    // units and must be mapped to window pixels, the space hitTest works in.
    return tree.hitTest(UiLayout::apply(node->frame.toWindow, node->frame.rect.center())).button == &button;
}

bool UiAutomation::visible(const UiTree& tree, const Button& button) {
    if (!button.isActiveAndEnabled()) return false;
    const UiNode* node = tree.nodeOf(button.gameObject());
    if (!node) return false;
    // A button that merely touches the window's edge from outside does not overlap it and counts
    // as not visible.
    const UiRect window{glm::vec2(0.0f), tree.windowSize()};
    return node->windowBounds().overlaps(window);
}

// The frame in between lets the app react to the press before the release. If the UI still holds
// the pointer, pointerUp lays out again, so the release is judged against where widgets are after
// that frame, not where they were at the press.
void UiAutomation::tapAt(UiSystem& ui, glm::vec2 px, AutomationHost& host) {
    ui.pointerDown(UiSystem::kAutomationPointer, px);
    host.runFrames(1);
    ui.pointerUp(UiSystem::kAutomationPointer, px);
}

// Needs exactly one usable match: none or several is a failure that lists the paths found, so a
// script never taps an arbitrary one of several. The search includes inactive buttons so that the
// message can say why a match was unusable.
CommandResult UiAutomation::press(UiSystem& ui, const std::vector<std::string>& args, AutomationHost& host) {
    if (args.empty() || args.size() > 2) return CommandResult::failure("usage: press BINDING [ARG]");
    const std::string wanted = wantedBinding(args[0], args.size() == 2 ? &args[1] : nullptr);

    const UiTree& tree = ui.layoutNow();
    std::vector<Button*> ready;
    std::vector<std::string> unusable;  // bound as asked but hidden or dimmed, for the message
    for (Button* b : engine().findObjectsOfType<Button>(true)) {
        if (b->binding() != wanted) continue;
        const bool vis = visible(tree, *b);
        if (vis && b->interactable)
            ready.push_back(b);
        else
            unusable.push_back(b->gameObject().path() + (vis ? " (not interactable)" : " (not visible)"));
    }
    if (ready.empty()) {
        std::string why = "no visible, interactable button bound to " + wanted;
        for (size_t i = 0; i < unusable.size(); ++i) why += (i == 0 ? "; found: " : ", ") + unusable[i];
        return CommandResult::failure(why);
    }
    if (ready.size() > 1) {
        std::string why = std::to_string(ready.size()) + " visible, interactable buttons bound to " + wanted + ":";
        for (Button* b : ready) {
            why += ' ';
            why += b->gameObject().path();
        }
        return CommandResult::failure(why);
    }

    Button* target = ready.front();
    // Copied before the tap because the failure message needs it and the button may be destroyed
    // during the frame.
    const std::string path = target->gameObject().path();
    const UiNode* node = tree.nodeOf(target->gameObject());
    const glm::vec2 centre = UiLayout::apply(node->frame.toWindow, node->frame.rect.center());
    // Named now: the frame of the tap may destroy what is in front.
    const UiHit before = tree.hitTest(centre);
    std::string blocker;
    if (!before.object)
        blocker = "nothing there takes taps";
    else if (before.button != target)
        blocker = before.object->path() + " is in front of it";
    else
        blocker = "it changed during the tap";
    // The count is compared as well as the button, because lastClicked() could still name this
    // button from an earlier tap. After the tap, target is only compared as a pointer, not
    // dereferenced.
    const unsigned long clicksBefore = ui.router().clicks();
    tapAt(ui, centre, host);
    if (ui.router().clicks() != clicksBefore && ui.router().lastClicked() == target) return CommandResult::success();
    return CommandResult::failure("the tap at " + pointText(centre) + " did not reach " + path + " (" + wanted +
                                  "): " + blocker);
}

// Both ends of the range are accepted. In an 800 by 600 window, "0.5 0.25" taps pixel (400, 150).
// Success means the tap was sent, not that a widget took it.
CommandResult UiAutomation::tap(UiSystem& ui, const std::vector<std::string>& args, AutomationHost& host) {
    if (args.size() != 2) return CommandResult::failure("usage: tap X Y (fractions 0..1 from the top-left)");
    const auto x = parseNumber(args[0]);
    const auto y = parseNumber(args[1]);
    if (!x || !y || *x < 0.0 || *x > 1.0 || *y < 0.0 || *y > 1.0)
        return CommandResult::failure("X and Y must be numbers from 0 to 1, got '" + args[0] + "' '" + args[1] + "'");
    const glm::vec2 window = ui.layoutNow().windowSize();
    tapAt(ui, glm::vec2(static_cast<float>(*x), static_cast<float>(*y)) * window, host);
    return CommandResult::success();
}

nlohmann::json UiAutomation::texts() {
    nlohmann::json out = nlohmann::json::object();
    for (Text* t : engine().findObjectsOfType<Text>(false)) {
        if (!t->enabled()) continue;
        const std::string path = t->gameObject().path();
        // Objects can share a path; the first one found keeps the entry.
        if (!out.contains(path)) out[path] = t->text;
    }
    return out;
}

nlohmann::json UiAutomation::buttons(UiSystem& ui) {
    const UiTree& tree = ui.layoutNow();
    // An array, unlike the other two dumps, so buttons with the same path keep separate entries.
    nlohmann::json out = nlohmann::json::array();
    for (Button* b : engine().findObjectsOfType<Button>(true)) {
        out.push_back({{"path", b->gameObject().path()},
                       {"binding", b->binding()},
                       {"visible", visible(tree, *b)},
                       {"interactable", b->interactable},
                       {"pressable", pressable(tree, *b)}});
    }
    return out;
}

nlohmann::json UiAutomation::rects(UiSystem& ui) {
    const UiTree& tree = ui.layoutNow();
    nlohmann::json out = nlohmann::json::object();
    for (const UiNode& n : tree.nodes()) {
        const std::string path = n.object->path();
        if (out.contains(path)) continue;  // two siblings of one name: the first drawn speaks for both
        const UiRect r = n.windowBounds();
        out[path] = {r.min.x, r.min.y, r.width(), r.height()};
    }
    return out;
}

}  // namespace eng
