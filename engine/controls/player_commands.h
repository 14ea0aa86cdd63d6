#pragma once
// The script commands that turn and move the player:
//   look YAW PITCH       turns the active first-person controller's view at once by these degrees
//                        (positive yaw turns right, positive pitch looks up)
//   goto NAME [TIMEOUT]  walks the player along the navigation mesh with the normal movement
//                        input until it is inside NAME's trigger volume (NAME's own, else one
//                        on an object below it) or, when there is none, within 1 unit of NAME
//                        measured on the ground plane; it heads for the place of the volume (or
//                        round NAME) nearest NAME from which NAME is in plain sight, and inside
//                        the volume it goes on until NAME is in sight; fails after TIMEOUT
//                        seconds of game time (default 60)
//   aim NAME             turns the player's view to the centre of NAME
namespace eng {

class Automation;

void registerPlayerCommands(Automation& automation);

}  // namespace eng
