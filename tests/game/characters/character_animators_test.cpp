/*
 * Checks the monster and companion animation graphs by firing triggers and reading the state's
 * name after a frame. Each test loads a scene with a single animated figure through the shared
 * helper, then walks a list of steps in order, so each step starts from the state the one before
 * it left.
 */
#include "game/characters/character_animators.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/rig.h"
#include "tests/support/game_world.h"

namespace {

// A figure with an animator on `controller`; parts are optional for the graph's decisions.
eng::Animator& figure(GameWorld& w, const eng::AnimatorController& controller) {
    // The controller is captured by copy, so the scene recipe does not depend on the caller's
    // argument staying alive.
    w.scene("Figure", [controller](eng::Scene& s) {
        auto& f = s.create("Figure");
        f.addComponent<eng::Rig>();
        f.addComponent<eng::Animator>(controller);
    });
    w.load("Figure");
    return *w.engine.findIncludingInactive("Figure")->getComponent<eng::Animator>();
}

struct Step {
    const char* trigger;
    const char* state;
};

}  // namespace

TEST(CharacterAnimators, MonsterTriggersChooseTheMotionAndDeathIsFinal) {
    GameWorld w;
    eng::Animator& anim = figure(w, characters::monsterAnimator());
    EXPECT_EQ(anim.currentState(), "Walk") << "a monster starts out on patrol";
    // Run is entered twice, once from Walk and once from Catch.
    for (Step s : {Step{"run", "Run"}, Step{"walk", "Walk"}, Step{"Catch", "Catch"}, Step{"run", "Run"}}) {
        anim.setTrigger(s.trigger);
        w.frames(1);
        EXPECT_EQ(anim.currentState(), s.state) << s.trigger;
    }
    // Death is a bool, not a trigger, so it stays set while the triggers below are tried.
    anim.setBool("die", true);
    w.frames(1);
    EXPECT_EQ(anim.currentState(), "Die");
    for (const char* t : {"walk", "run", "Catch"}) {
        anim.setTrigger(t);
        w.frames(2);
        EXPECT_EQ(anim.currentState(), "Die") << "a dead monster ignores \"" << t << "\"";
    }
}

TEST(CharacterAnimators, CompanionTriggersChooseTheGait) {
    GameWorld w;
    eng::Animator& anim = figure(w, characters::companionAnimator());
    EXPECT_EQ(anim.currentState(), "Idle");
    // Both "Walk" and "walk" must lead to the Walk state, here from Run and from Idle.
    for (Step s : {Step{"Run", "Run"}, Step{"Walk", "Walk"}, Step{"Idle", "Idle"}, Step{"walk", "Walk"}}) {
        anim.setTrigger(s.trigger);
        w.frames(1);
        EXPECT_EQ(anim.currentState(), s.state) << s.trigger;
    }
}
