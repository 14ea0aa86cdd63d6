#pragma once
// Script commands for playing the way people do, with a seed so that a run replays:
//   wander SEED [TIMEOUT]      walks the player (as goto does) to a place of the navigation mesh
//                              drawn from SEED that can be reached from where the player stands
//   press-any SEED [SKIP...]   taps one of the buttons a tap would reach now, drawn from SEED;
//                              buttons whose binding starts with a SKIP word are left alone
// wander fails when no player is in control, or as goto does on the way; press-any when there is no
// UI. A draw with nothing to choose from logs so and succeeds.
#include "engine/scene/automation.h"

namespace app {

void registerExploreCommands(eng::Automation& automation);

}  // namespace app
