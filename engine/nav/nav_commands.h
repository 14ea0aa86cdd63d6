#pragma once
// The script commands that move the player by navigation:
//   goto NAME [TIMEOUT]  walks the player along the navigation mesh with the normal movement
//                        input until it is inside NAME's trigger volume (or within 1 unit of
//                        NAME, measured on the ground plane, when NAME has none); fails after
//                        TIMEOUT seconds of game time (default 60)
//   aim NAME             turns the player's view to the centre of NAME
namespace eng {

class Automation;

void registerNavigationCommands(Automation& automation);

}  // namespace eng
