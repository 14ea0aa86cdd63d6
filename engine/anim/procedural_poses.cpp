/*
 * Each motion is a function of time alone: a fresh pose at rest is filled with offsets and
 * rotations worked out from sines and easing curves. Nothing is remembered between calls, so poses
 * can be sampled at any time and in any order. Walk and Run share one gait with different numbers.
 * Catch and Die instead run a progress value from 0 to 1 and hold there, with a periodic squeeze
 * or a fading bounce added afterwards.
 */
#include "engine/anim/procedural_poses.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kTwoPi = 6.28318530717959f;

// Starts fast and settles: 0.5 gives 0.75, where easeIn gives 0.25. Both expect 0 to 1, so callers
// cap the progress first.
float easeOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
float easeIn(float t) { return t * t; }

// A gait: limbs swing as sines of one cycle, the torso bobs twice per cycle.
struct Gait {
    float cyclesPerSecond;
    float legSwing;  // degrees each way
    float armSwing;  // degrees each way
    float bob;       // units
    float lean;      // degrees forward
};

Pose gait(const Gait& g, float time) {
    Pose p;
    // At 1.6 cycles per second a full cycle takes 0.625 s. The one sine below drives every part,
    // which keeps limbs and torso in step.
    const float phase = kTwoPi * g.cyclesPerSecond * time;
    const float s = std::sin(phase);
    p.rotate(RigPart::LeftLeg, {g.legSwing * s, 0, 0});
    p.rotate(RigPart::RightLeg, {-g.legSwing * s, 0, 0});
    // Arms swing against the leg on their side.
    p.rotate(RigPart::LeftArm, {-g.armSwing * s, 0, 0});
    p.rotate(RigPart::RightArm, {g.armSwing * s, 0, 0});
    // Highest at mid-stride (twice a cycle); never below rest.
    p[RigPart::Body].offset.y = g.bob * std::fabs(s);
    // Negative pitch tips the upright torso forward, the reverse of a hanging limb. The twist
    // scales with the arm swing: 20 degrees of swing gives up to 2 degrees of yaw, 40 gives up to
    // 4.
    p.rotate(RigPart::Body, {-g.lean, 4.0f * s * g.armSwing / 40.0f, 0});
    // Takes back half the lean when the head is a child of the body: a lean of 14 leaves the head
    // 7 degrees forward.
    p.rotate(RigPart::Head, {g.lean * 0.5f, 0, 0});  // keeps looking ahead
    return p;
}

}  // namespace

const char* motionName(Motion m) {
    switch (m) {
        case Motion::Idle:
            return "Idle";
        case Motion::Walk:
            return "Walk";
        case Motion::Run:
            return "Run";
        case Motion::Catch:
            return "Catch";
        case Motion::Die:
            return "Die";
    }
    return "?";
}

bool motionLoops(Motion m) { return m == Motion::Idle || m == Motion::Walk || m == Motion::Run; }

Pose proceduralPose(Motion m, float time) {
    time = std::max(time, 0.0f);
    switch (m) {
        case Motion::Idle: {
            Pose p;
            // The breath repeats every 2.5 s, the head's nod every 5 s and its turn about every
            // 7.7 s, so the combined pose takes 100 s to repeat.
            const float breath = std::sin(kTwoPi * 0.4f * time);
            p[RigPart::Body].offset.y = 0.01f * breath;
            p.rotate(RigPart::Head, {2.0f * std::sin(kTwoPi * 0.2f * time), 3.0f * std::sin(kTwoPi * 0.13f * time), 0});
            p.rotate(RigPart::LeftArm, {3.0f * breath, 0, 2.0f});
            p.rotate(RigPart::RightArm, {3.0f * breath, 0, -2.0f});
            return p;
        }
        case Motion::Walk:
            return gait({1.6f, 25.0f, 20.0f, 0.03f, 3.0f}, time);
        case Motion::Run:
            return gait({2.6f, 45.0f, 40.0f, 0.07f, 14.0f}, time);
        case Motion::Catch: {
            // Lunge over 0.35 s, then squeeze what was caught.
            Pose p;
            // Halfway through the lunge, at 0.175 s, k is already 0.75 and the arms are raised
            // 63.75 degrees.
            const float k = easeOut(std::min(1.0f, time / 0.35f));
            // The sine starts from zero at 0.35 s, so the squeeze joins the lunge without a jump.
            // Its sign is opposite on the two arms, which moves them as mirror images.
            const float squeeze = time > 0.35f ? 4.0f * std::sin(kTwoPi * 2.0f * (time - 0.35f)) : 0.0f;
            p.rotate(RigPart::LeftArm, {85.0f * k, 0, -12.0f * k + squeeze});
            p.rotate(RigPart::RightArm, {85.0f * k, 0, 12.0f * k - squeeze});
            p.rotate(RigPart::Body, {-20.0f * k, 0, 0});
            p[RigPart::Body].offset = {0.0f, -0.05f * k, -0.3f * k};
            p.rotate(RigPart::LeftLeg, {30.0f * k, 0, 0});  // front foot forward
            p.rotate(RigPart::RightLeg, {-20.0f * k, 0, 0});
            p.rotate(RigPart::Head, {10.0f * k, 0, 0});
            return p;
        }
        case Motion::Die: {
            // Tips over forward, accelerating, with a small bounce on landing; limbs go limp.
            Pose p;
            const float fall = std::min(1.0f, time / 0.8f);
            float angle = 90.0f * easeIn(fall);
            // At 0.4 s the fall is half done and the angle is 22.5 degrees. After 0.8 s a decaying
            // absolute sine is subtracted from 90, so the figure rebounds by about 3 degrees at
            // first and never tips past flat.
            if (time > 0.8f)
                angle = 90.0f - 6.0f * std::exp(-(time - 0.8f) * 8.0f) * std::fabs(std::sin((time - 0.8f) * 20.0f));
            // The whole figure turns at its pivot; Rig::apply passes this turn to the body when a
            // rig has no Root object.
            p.rotate(RigPart::Root, {-angle, 0, 0});
            const float limp = easeOut(fall);
            p.rotate(RigPart::LeftArm, {-60.0f * limp, 0, 25.0f * limp});
            p.rotate(RigPart::RightArm, {-60.0f * limp, 0, -25.0f * limp});
            p.rotate(RigPart::LeftLeg, {-10.0f * limp, 0, 0});
            p.rotate(RigPart::RightLeg, {5.0f * limp, 0, 0});
            p.rotate(RigPart::Head, {-20.0f * limp, 0, 0});
            return p;
        }
    }
    // Reached only by a value outside the enum, which gives the rest pose.
    return {};
}

}  // namespace eng
