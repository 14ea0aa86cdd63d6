/*
 * Checks the animator by running real engine frames and reading back its state, its parameters and
 * the rotations it writes to the figure's parts. Each case first loads a one-figure scene with a
 * chosen controller, then sets triggers or bools and advances a fixed number of frames, since
 * parameters take effect when a frame runs and not when they are set. State names and times show
 * which transitions fired, while part rotations show the pose that was reached. The last case
 * reads the shared log instead.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/rig.h"
#include "engine/platform/log.h"
#include "engine/scene/engine.h"
#include "game/characters/character_animators.h"

using namespace eng;

// Most cases run the monster's graph as the game ships it: walking by default, triggers to run and
// grab, and a bool that knocks it down for as long as it holds (every other transition asks for it
// to be false).

namespace {

// Frames have a fixed length, so a state's expected time is simply a frame count times this step.
constexpr float kStep = 1.0f / 60.0f;

// Builds a character "Figure" with a full rig of named parts and an Animator on `controller`.
void buildFigure(Scene& s, const AnimatorController& controller) {
    // The names and nesting matter: the cases look parts up by paths such as Root/Body/LeftArm.
    // The arms and head hang from Body but the legs from Root, so turning Root tips the whole
    // figure.
    GameObject& figure = s.create("Figure");
    GameObject& root = s.create("Root", &figure);
    GameObject& body = s.create("Body", &root);
    body.transform().setLocalPosition({0, 1, 0});
    s.create("Head", &body).transform().setLocalPosition({0, 0.6f, 0});
    s.create("LeftArm", &body).transform().setLocalPosition({-0.4f, 0.4f, 0});
    s.create("RightArm", &body).transform().setLocalPosition({0.4f, 0.4f, 0});
    s.create("LeftLeg", &root).transform().setLocalPosition({-0.2f, 0.6f, 0});
    s.create("RightLeg", &root).transform().setLocalPosition({0.2f, 0.6f, 0});
    figure.addComponent<Rig>();
    figure.addComponent<Animator>(controller);
}

// The pointers stay null until load has run, so it must come before frames or partRotation.
class AnimatorTest : public ::testing::Test {
protected:
    void load(const AnimatorController& controller) {
        Log::setEchoToStderr(false);
        // The log is shared by the whole process, so lines left by an earlier test would upset the
        // counts taken here.
        Log::clear();
        e.scenes().registerScene("Anim", [controller](SceneRecipe& r) {
            r.step("figure", [controller](Scene& s) { buildFigure(s, controller); });
        });
        e.scenes().loadSceneNow("Anim");
        figure = e.findIncludingInactive("Figure");
        anim = figure->getComponent<Animator>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.runFrame(kStep);
    }
    glm::quat partRotation(const std::string& path) { return figure->find(path)->transform().localRotation(); }

    Engine e;
    GameObject* figure = nullptr;
    Animator* anim = nullptr;
};

// Angle in degrees between two rotations.
float angleBetween(glm::quat a, glm::quat b) {
    // The dot product of two unit quaternions is the cosine of half the angle: 0.966 gives 15
    // degrees, doubled to 30. The absolute value is needed because q and -q are the same rotation,
    // and the cap keeps rounding just above 1 from making acos return NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

}  // namespace

TEST_F(AnimatorTest, TriggerFiresOnceAndIsConsumed) {
    load(characters::monsterAnimator());
    ASSERT_EQ(anim->currentState(), "Walk");

    anim->setTrigger("run");
    EXPECT_TRUE(anim->isTriggerSet("run")) << "kept until a transition uses it";
    frames(1);
    EXPECT_EQ(anim->currentState(), "Run");
    EXPECT_FALSE(anim->isTriggerSet("run"));

    // Nothing is left over to fire again: the state keeps playing.
    frames(30);
    EXPECT_EQ(anim->currentState(), "Run");
    // The frame that entered Run already counts towards its time, so 1 + 30 frames give 31 steps.
    EXPECT_NEAR(anim->stateTime(), 31 * kStep, 1e-4);

    // Asking for the state that already plays is consumed without restarting it.
    anim->setTrigger("run");
    frames(1);
    EXPECT_FALSE(anim->isTriggerSet("run"));
    // One more step than before; a restart would have dropped the time back to about one step.
    EXPECT_NEAR(anim->stateTime(), 32 * kStep, 1e-4);

    // A trigger reset before the animator runs fires nothing.
    anim->setTrigger("Catch");
    anim->resetTrigger("Catch");
    frames(1);
    EXPECT_EQ(anim->currentState(), "Run") << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, BoolConditionsOpenAndCloseTransitions) {
    load(characters::monsterAnimator());
    anim->setBool("die", true);
    EXPECT_TRUE(anim->getBool("die"));
    frames(1);
    EXPECT_EQ(anim->currentState(), "Die");

    anim->setTrigger("walk");
    frames(10);
    EXPECT_EQ(anim->currentState(), "Die") << "the dead stay dead while \"die\" holds";
    EXPECT_TRUE(anim->isTriggerSet("walk")) << "a trigger whose transition cannot fire is not consumed";

    anim->setBool("die", false);
    // The walk trigger set earlier is still waiting, so clearing the bool is enough to leave Die
    // in a single frame.
    frames(1);
    EXPECT_EQ(anim->currentState(), "Walk");
    EXPECT_FALSE(anim->isTriggerSet("walk"));
}

TEST_F(AnimatorTest, TransitionsFromAStateFireOnlyFromThatState) {
    AnimatorController c("Door");
    c.addParameter("open", ParameterType::Bool).addParameter("kick", ParameterType::Trigger);
    c.addState("Closed", Motion::Idle).addState("Open", Motion::Walk).addState("Broken", Motion::Die);
    c.addTransition("Closed", "Open", {{"open", true}}, 0.0f);
    c.addTransition("Open", "Closed", {{"open", false}}, 0.0f);
    c.addTransition("Open", "Broken", {{"kick", true}}, 0.0f);
    load(c);

    anim->setTrigger("kick");
    // Only Open has a transition on kick, so the trigger finds nothing to fire while Closed plays.
    frames(2);
    EXPECT_EQ(anim->currentState(), "Closed");
    EXPECT_TRUE(anim->isTriggerSet("kick"));

    anim->setBool("open", true);
    frames(1);
    EXPECT_EQ(anim->currentState(), "Open");
    // Reaching Broken takes a second frame: only one transition was taken in the frame before,
    // although kick was already set.
    frames(1);
    EXPECT_EQ(anim->currentState(), "Broken") << "the waiting trigger fires once its transition can";
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesThePose) {
    load(characters::monsterAnimator());
    frames(20);
    const glm::quat arm = partRotation("Root/Body/LeftArm");
    const float t = anim->stateTime();

    anim->setEnabled(false);
    anim->setTrigger("run");
    frames(40);
    const glm::quat frozen = partRotation("Root/Body/LeftArm");
    // Compared exactly, without a tolerance, because even a rewrite of nearly the same pose would
    // be a failure.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(frozen[i], arm[i]) << "nothing writes the pose";
    EXPECT_FLOAT_EQ(anim->stateTime(), t);
    EXPECT_EQ(anim->currentState(), "Walk");

    anim->setEnabled(true);
    frames(1);
    EXPECT_EQ(anim->currentState(), "Run") << "the trigger set meanwhile fires once it runs again";
}

TEST_F(AnimatorTest, PosesBlendWithoutAJumpAndReachTheNewMotion) {
    load(characters::monsterAnimator());
    frames(13);  // mid-stride
    const glm::quat before = partRotation("Root/Body/RightArm");

    anim->setTrigger("Catch");
    frames(1);
    EXPECT_TRUE(anim->inTransition());
    EXPECT_LT(angleBetween(partRotation("Root/Body/RightArm"), before), 10.0f) << "no snap at the transition";

    // One second, enough for the blend to finish.
    frames(60);
    EXPECT_FALSE(anim->inTransition());
    // Caught: the arm points forward, roughly horizontal.
    const glm::vec3 armDir = partRotation("Root/Body/RightArm") * glm::vec3(0, -1, 0);
    // An unturned arm points down, along -y. A z below -0.9 puts it within about 26 degrees of
    // straight ahead, which is -z.
    EXPECT_LT(armDir.z, -0.9f);
}

TEST_F(AnimatorTest, DeathTipsTheFigureOver) {
    load(characters::monsterAnimator());
    anim->setBool("die", true);
    frames(90);
    const glm::vec3 up = figure->find("Root")->transform().localRotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.y, 0.0f, 0.15f) << "lying down";
    EXPECT_LT(up.z, -0.9f) << "fell forward";
}

TEST_F(AnimatorTest, UnknownParametersAreReportedOncePerName) {
    load(characters::monsterAnimator());
    for (int i = 0; i < 5; ++i) anim->setTrigger("jump");
    anim->setBool("walk", true);  // a trigger, not a bool
    // No frame is run before counting, so the reports have to come from the set calls themselves.
    // Each matching line adds one, so five calls with the same unknown name must still total 1.
    int jump = 0, walk = 0;
    for (const std::string& l : Log::lines()) {
        jump += l.find("\"jump\"") != std::string::npos;
        walk += l.find("\"walk\"") != std::string::npos;
    }
    EXPECT_EQ(jump, 1);
    EXPECT_EQ(walk, 1);
    EXPECT_FALSE(anim->isTriggerSet("walk"));
}
