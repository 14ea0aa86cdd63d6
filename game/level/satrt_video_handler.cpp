/*
 * Runs the intro as a chain of stages: each one switches its predecessor's objects and camera off,
 * its own on, and starts the wait that leads to the next. The last stage defers EndCutCam() by
 * name, which activates the level set-up and closes the doors. Skip() cuts the chain at whatever
 * point it has reached and goes through the same ending, and ended_ lets that ending happen once.
 */
#include "game/level/satrt_video_handler.h"

#include "engine/anim/animator.h"
#include "engine/anim/legacy_animation.h"
#include "engine/render/camera.h"
#include "game/core/audio_clips_source.h"
#include "game/core/sound_manager.h"

namespace {

void playEffect(eng::AudioClipPtr AudioClipsSource::*clip) {
    // The intro plays on silently when the sound manager or the clip table is absent.
    SoundManager* sound = SoundManager::instance();
    if (sound && AudioClipsSource::Instance) sound->PlayEffect(AudioClipsSource::Instance.get()->*clip);
}

}  // namespace

void SatrtVideoHandler::bindOperations() {
    bind("StartCutCam", &SatrtVideoHandler::StartCutCam);
    bind("StartWalk", &SatrtVideoHandler::StartWalk);
    bind("CatchKid", &SatrtVideoHandler::CatchKid);
    bind("EndCutCam", &SatrtVideoHandler::EndCutCam);
    bind("Skip", &SatrtVideoHandler::Skip);
}

// An unset reference is passed over, so a stage still runs when one of its objects is not
// assigned.
void SatrtVideoHandler::setActive(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->setActive(on);
}

template <class C>
void SatrtVideoHandler::setObjectActive(const eng::Ref<C>& c, bool on) {
    if (c) c->gameObject().setActive(on);
}

void SatrtVideoHandler::start() { StartCutCam(); }

void SatrtVideoHandler::StartCutCam() {
    setActive(SkipButton, offerSkip);
    setActive(IdleGirl, true);
    setActive(WorkingSausage, true);
    setObjectActive(firstIdleCam, true);
    startRoutine(WaitForSausageTOWork());
}

eng::Routine SatrtVideoHandler::WaitForSausageTOWork() {
    co_await eng::wait(kWalkAt);
    StartWalk();
}

void SatrtVideoHandler::StartWalk() {
    setActive(IdleGirl, false);
    setActive(WorkingSausage, false);
    setObjectActive(firstIdleCam, false);
    // The tween is kept so that closeDoors() can stop it. It lasts 4 s from 8 s on, so it is still
    // turning the door when the catch begins at 11 s.
    if (LeftDoor)
        leftDoorTween_ = eng::tweenLocalRotate(LeftDoor->transform(), LeftDoorOpenPositions, kDoorOpenSeconds);
    if (RightDoor)
        rightDoorTween_ = eng::tweenLocalRotate(RightDoor->transform(), RightDoorOpenPositions, kDoorOpenSeconds);
    setActive(WalkingGirl, true);
    setObjectActive(SecondWalkingCam, true);
    setActive(WalkingSausage, true);
    if (WalkingSausage) {
        if (auto* clip = WalkingSausage->getComponent<eng::LegacyAnimation>()) {
            // Enabled before play(), so the walk also starts when the animation component was left
            // disabled.
            clip->setEnabled(true);
            clip->play();
        }
    }
    startRoutine(WaitForWalk());
}

eng::Routine SatrtVideoHandler::WaitForWalk() {
    // The stage times count from the start of the intro, so each wait is a difference: 11 - 8 = 3
    // s of walking.
    co_await eng::wait(kCatchAt - kWalkAt);
    CatchKid();
}

void SatrtVideoHandler::CatchKid() {
    setActive(WalkingGirl, false);
    setObjectActive(SecondWalkingCam, false);
    setActive(WalkingSausage, false);
    setActive(SausageCatching, true);
    setActive(CaughtGirl, true);
    setObjectActive(ThirdCatchingCam, true);
    if (anim) anim->setTrigger("Catch");
    playEffect(&AudioClipsSource::EvilLaugh);
    startRoutine(WaitFormagic());
}

eng::Routine SatrtVideoHandler::WaitFormagic() {
    co_await eng::wait(kMagicAt - kCatchAt);
    playEffect(&AudioClipsSource::MagicSound);
    setActive(MagicParticle, true);
    setActive(CaughtGirl, false);
    setActive(HotDog, true);
    // Two seconds (15 - 13) after the magic. The name must match the one in bindOperations() and
    // the one Skip() cancels.
    invoke("EndCutCam", kEndAt - kMagicAt);
}

void SatrtVideoHandler::EndCutCam() {
    // Once, however the intro ends: a skip and the deferred end must not both start the level.
    if (ended_) return;
    ended_ = true;
    setActive(MagicParticle, false);
    setActive(HotDog, false);
    setActive(SausageCatching, false);
    setObjectActive(ThirdCatchingCam, false);
    setActive(SkipButton, false);
    setActive(GamePlayHandler1, true);
    closeDoors();
}

void SatrtVideoHandler::Skip() {
    if (ended_) return;
    // The stage waits are routines but the final step is an invoke, so both have to be stopped;
    // otherwise a pending wait would put its stage back on screen after the skip.
    stopAllRoutines();
    cancelInvoke("EndCutCam");
    // Whatever stage was playing leaves the screen, as the stages before the end would have
    // switched it off.
    for (const auto* go : {&IdleGirl, &WorkingSausage, &WalkingGirl, &WalkingSausage, &CaughtGirl})
        setActive(*go, false);
    setObjectActive(firstIdleCam, false);
    setObjectActive(SecondWalkingCam, false);
    // Switches off what the last two stages share, so only the objects of the earlier stages and
    // the caught girl are cleared above.
    EndCutCam();
}

void SatrtVideoHandler::closeDoors() {
    // A skip during the walk stops the opening swing so the closing one has the leaves alone.
    leftDoorTween_.kill();
    rightDoorTween_.kill();
    if (LeftDoor) leftDoorTween_ = eng::tweenLocalRotate(LeftDoor->transform(), DoorClosePosition, kDoorCloseSeconds);
    if (RightDoor)
        rightDoorTween_ = eng::tweenLocalRotate(RightDoor->transform(), DoorClosePosition, kDoorCloseSeconds);
}
