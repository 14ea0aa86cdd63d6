#pragma once
// Whether a widget can be seen: its object is active in the hierarchy and every canvas above it
// is enabled (the game hides the on-screen controls by disabling their canvas).
namespace eng {

class GameObject;

bool shownOnCanvas(const GameObject& widget);

}  // namespace eng
