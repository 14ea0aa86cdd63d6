#pragma once
// The gate every button that uses a thing goes through: the player may use the thing only from
// the thing's side of the walls, with nothing solid between its eye and the thing. The spots, the
// usable things, the van, the captive and the doors ask it when the player comes into their
// volume and again while the player stays, so a button comes and goes as the line clears or
// blocks. `partToo` names what else belongs to the thing and does not hide it (a door's leaves).
#include "engine/controls/line_of_sight.h"
#include "engine/scene/game_object.h"

namespace puzzles {

inline bool InPlainSight(const eng::GameObject& player, const eng::GameObject& thing,
                         const eng::GameObject* partToo = nullptr) {
    return eng::inPlainSight(eng::eyeOf(player), eng::sightPoint(thing), {&thing, &player, partToo});
}

}  // namespace puzzles
