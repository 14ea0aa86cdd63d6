#pragma once
// Script commands for playing the way people do, with a seed so that a run replays:
//   wander SEED [TIMEOUT]      walks the player (as goto does) to a place of the navigation mesh
//                              drawn from SEED that can be reached from where the player stands
//   press-any SEED [SKIP...]   taps one of the buttons a tap would reach now, drawn from SEED;
//                              buttons whose binding starts with a SKIP word are left alone
// Both fail only as goto and press do (no player, no UI); a draw with nothing to choose from
// logs so and succeeds.
#include "engine/scene/automation.h"

namespace app {

void registerExploreCommands(eng::Automation& automation);

}  // namespace app
