#pragma once
// Whether a player sees a thing: from its eye to the thing, nothing solid in the way but the
// thing itself (and what belongs to it) and the player's own body. What a player may use, and
// where `goto` leads, are decided by it, so nothing is used through a wall.
#include <glm/glm.hpp>
#include <initializer_list>

namespace eng {

class GameObject;

// The point of `thing` an eye has to see: the centre of its own first solid collider, else of its
// own first trigger volume, else of the first solid collider below it, else its position.
glm::vec3 sightPoint(const GameObject& thing);
// What a line to `thing` may pass through to reach it: the thing, or, when neither it nor
// anything below it has a collider (a pillow on a bed), what holds it, its parent.
const GameObject& holderOf(const GameObject& thing);
// Where a first-person player looks from: its camera, else eye height over its feet.
glm::vec3 eyeOf(const GameObject& player);
// The eye's height over the feet of a player standing at a place.
float eyeHeightOf(const GameObject& player);
// Whether the line from `eye` to `point` meets nothing solid but colliders of the `passing`
// objects or of objects below them (the thing looked at, the one looking; null entries are
// skipped).
bool inPlainSight(glm::vec3 eye, glm::vec3 point, std::initializer_list<const GameObject*> passing);

}  // namespace eng
