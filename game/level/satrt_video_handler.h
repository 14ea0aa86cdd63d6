#pragma once
// SatrtVideoHandler: the story intro that opens "GamePlay". A girl stands idle while a sausage
// monster works (stage 1); the double doors open and she walks in (8 s); the monster catches her
// (11 s); a magic effect turns her into a hot dog (13 s); at 15 s the intro ends and the object
// carrying the level set-up is activated. Staged objects and three cameras are switched on and off;
// every wait, the deferred end and the door tweens run in scaled game time.
//
// Skip() ends the intro at once in the state its natural end leaves: the same objects and cameras
// off, the doors closing, the level set-up activated (once, whichever way the intro ends).
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/time/routine.h"
#include "engine/time/tween.h"

namespace eng {
class Animator;
class Camera;
}  // namespace eng

class SatrtVideoHandler : public eng::Component {
    ENG_COMPONENT(SatrtVideoHandler)
public:
    // Seconds after the start at which each stage begins, and the end.
    static constexpr float kWalkAt = 8.0f;
    static constexpr float kCatchAt = 11.0f;
    static constexpr float kMagicAt = 13.0f;
    static constexpr float kEndAt = 15.0f;
    static constexpr float kDoorOpenSeconds = 4.0f;
    static constexpr float kDoorCloseSeconds = 0.5f;

    eng::Ref<eng::GameObject> IdleGirl;
    eng::Ref<eng::GameObject> WalkingGirl;
    eng::Ref<eng::GameObject> CaughtGirl;
    eng::Ref<eng::GameObject> WorkingSausage;
    eng::Ref<eng::GameObject> WalkingSausage;  // carries a legacy animation whose default clip plays
    eng::Ref<eng::GameObject> SausageCatching;
    eng::Ref<eng::GameObject> MagicParticle;
    eng::Ref<eng::GameObject> GamePlayHandler1;  // the level set-up; inactive until the end
    eng::Ref<eng::GameObject> HotDog;
    eng::Ref<eng::Camera> firstIdleCam;
    eng::Ref<eng::Camera> SecondWalkingCam;
    eng::Ref<eng::Camera> ThirdCatchingCam;
    eng::Ref<eng::Animator> anim;  // the catching monster's; gets "Catch"
    eng::Ref<eng::GameObject> LeftDoor;
    eng::Ref<eng::GameObject> RightDoor;
    glm::vec3 LeftDoorOpenPositions{0.0f};   // local Euler angles, degrees
    glm::vec3 RightDoorOpenPositions{0.0f};  // local Euler angles, degrees
    // The Skip button, shown for the whole intro and hidden when it ends.
    eng::Ref<eng::GameObject> SkipButton;
    // False when the level cannot be played (its fault panel is up): there is nothing to skip to.
    bool offerSkip = true;

    void StartCutCam();
    void StartWalk();
    void CatchKid();
    void EndCutCam();
    // Ends the intro now, as its natural end would.
    void Skip();

    bool ended() const { return ended_; }

    void start() override;

protected:
    void bindOperations() override;

private:
    eng::Routine WaitForSausageTOWork();
    eng::Routine WaitForWalk();
    eng::Routine WaitFormagic();
    void closeDoors();
    static void setActive(const eng::Ref<eng::GameObject>& go, bool on);
    template <class C>
    static void setObjectActive(const eng::Ref<C>& c, bool on);

    glm::vec3 DoorClosePosition{0.0f};
    eng::Tween leftDoorTween_;
    eng::Tween rightDoorTween_;
    bool ended_ = false;
};
