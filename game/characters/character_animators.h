#pragma once
// The animator graphs of the game's walking figures, built from the engine's procedural motions.
#include "engine/anim/animator_controller.h"

namespace characters {

// Sausage monsters: triggers "walk", "run", "Catch" and the bool "die" over the states Walk, Run,
// Catch and Die. Once "die" is true the figure stays dead whatever else is asked.
eng::AnimatorController monsterAnimator();
// Companions and walkers: triggers "Idle", "Walk", "Run" (and "walk", which walkers send).
eng::AnimatorController companionAnimator();

}  // namespace characters
