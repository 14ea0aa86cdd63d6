/*
 * Builds two animator graphs whose states are all entered through any-state transitions, so a
 * figure can change motion from whichever state it is in. Callers drive a graph by its parameter
 * names, which are told apart by case.
 */
#include "game/characters/character_animators.h"

namespace characters {

using eng::AnimatorController;
using eng::Motion;
using eng::ParameterType;

AnimatorController monsterAnimator() {
    AnimatorController c("SausageMonster");
    // "die" is a Bool because it has to hold its value: the transitions below test it for false,
    // and so stay blocked for as long as it is set.
    c.addParameter("walk", ParameterType::Trigger)
        .addParameter("run", ParameterType::Trigger)
        .addParameter("Catch", ParameterType::Trigger)
        .addParameter("die", ParameterType::Bool, false);
    c.addState("Walk", Motion::Walk)
        .addState("Run", Motion::Run)
        .addState("Catch", Motion::Catch)
        .addState("Die", Motion::Die);
    // Death first and final: the other transitions all ask for "die" to be false.
    c.addAnyStateTransition("Die", {{"die", true}}, 0.15f);
    c.addAnyStateTransition("Catch", {{"Catch", true}, {"die", false}}, 0.1f);
    c.addAnyStateTransition("Run", {{"run", true}, {"die", false}}, 0.2f);
    c.addAnyStateTransition("Walk", {{"walk", true}, {"die", false}}, 0.25f);
    return c;
}

AnimatorController companionAnimator() {
    AnimatorController c("Companion");
    c.addParameter("Idle", ParameterType::Trigger)
        .addParameter("Walk", ParameterType::Trigger)
        .addParameter("walk", ParameterType::Trigger)
        .addParameter("Run", ParameterType::Trigger);
    c.addState("Idle", Motion::Idle).addState("Walk", Motion::Walk).addState("Run", Motion::Run);
    c.addAnyStateTransition("Run", {{"Run", true}}, 0.2f);
    // Two transitions lead to Walk because conditions within one transition must all hold, while
    // either spelling alone has to be enough.
    c.addAnyStateTransition("Walk", {{"Walk", true}}, 0.25f);
    c.addAnyStateTransition("Walk", {{"walk", true}}, 0.25f);
    c.addAnyStateTransition("Idle", {{"Idle", true}}, 0.3f);
    return c;
}

}  // namespace characters
