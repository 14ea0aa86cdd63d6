#pragma once
// The UI's part of the automation contract:
//   press BINDING [ARG]  taps the centre of the one visible, interactable button whose binding is
//                        BINDING, or BINDING(ARG) with an argument; the tap goes through normal
//                        hit testing, so a covering panel makes it fail, naming the cover.
//   tap X Y              taps the window point at fractions X, Y (0..1) from the top-left.
// A tap is pointer down, one frame, pointer up. Dump members: "texts" (path → string of every
// enabled Text active in the hierarchy), "buttons" ({path, binding, visible, interactable,
// pressable} for every button, active or not; visible = active in the hierarchy, on enabled
// canvases and on screen; pressable = a tap at its centre would reach it) and "rects" (path →
// [x, y, width, height] in window pixels from the top-left, of every widget laid out this frame).
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/automation.h"

namespace eng {

class Button;
class UiSystem;
class UiTree;

struct UiAutomation {
    static void registerWith(Automation& automation);
    static void unregisterFrom(Automation& automation);

    static CommandResult press(UiSystem& ui, const std::vector<std::string>& args, AutomationHost& host);
    static CommandResult tap(UiSystem& ui, const std::vector<std::string>& args, AutomationHost& host);
    // A tap at window pixel `px` (top-left origin).
    static void tapAt(UiSystem& ui, glm::vec2 px, AutomationHost& host);

    // The binding text a press asks for: "LevelHandler.ChangeLevel" with "3" gives
    // "LevelHandler.ChangeLevel(3)"; numeric arguments are written as buttons write them.
    static std::string wantedBinding(const std::string& binding, const std::string* arg);
    static bool visible(const UiTree& tree, const Button& button);
    // Visible, interactable, and the top-most button at its own centre.
    static bool pressable(const UiTree& tree, const Button& button);

    static nlohmann::json texts();
    static nlohmann::json buttons(UiSystem& ui);
    static nlohmann::json rects(UiSystem& ui);
};

}  // namespace eng
