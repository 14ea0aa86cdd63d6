#pragma once
// The motions of a primitive-built character, computed rather than keyframed. Limbs hang along -Y
// from their pivots; a positive pitch swings a limb forward (-Z). Angles in degrees, offsets in
// scene units, time in seconds since the motion began.
#include "engine/anim/pose.h"

namespace eng {

enum class Motion {
    Idle,   // breathing, a slight sway
    Walk,   // sine swings of arms and legs, opposite phase, a small bob
    Run,    // faster, wider swings, leaning forward, a larger bob
    Catch,  // a lunge with both arms thrust forward, then a squeezing hold
    Die,    // falls over forward and lies still
};

const char* motionName(Motion m);
// Whether the motion repeats (Idle, Walk, Run) or plays once and holds its end (Catch, Die).
bool motionLoops(Motion m);
Pose proceduralPose(Motion m, float time);

}  // namespace eng
