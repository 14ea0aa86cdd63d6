/*
 * Plays keyed clips on a drawer with nested parts and checks where the keys have put those parts
 * after a given time. SetUp builds the drawer with no clips, so each test adds its own, starts one
 * with play() and steps the engine through seconds() before reading the transforms. Keys find
 * their target by a path that starts below the object holding the component.
 */
#include "engine/anim/legacy_animation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/log.h"
#include "engine/scene/engine.h"

using namespace eng;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// "Drawer" with a child "Front/Knob"; a LegacyAnimation on the drawer.
class LegacyAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEchoToStderr(false);
        Log::clear();
        e.scenes().registerScene("Anim", [](SceneRecipe& r) {
            r.step("objects", [](Scene& s) {
                GameObject& drawer = s.create("Drawer");
                GameObject& front = s.create("Front", &drawer);
                s.create("Knob", &front);
                drawer.addComponent<LegacyAnimation>();
            });
        });
        e.scenes().loadSceneNow("Anim");
        drawer = e.findIncludingInactive("Drawer");
        anim = drawer->getComponent<LegacyAnimation>();
    }
    void seconds(float s) {
        // Rounded to the nearest whole frame, because a quotient such as 29.9999 would otherwise
        // be cut to 29 frames. 0.25 s gives 15 frames.
        for (int i = 0, n = static_cast<int>(std::lround(s / kStep)); i < n; ++i) e.runFrame(kStep);
    }
    static AnimationClip slide(const char* name, WrapMode wrap) {
        AnimationClip c(name, wrap);
        // One unit in one second, so frontZ() reads directly as the clip's time: 0.5 means half a
        // second in.
        c.positionKey("Front", 0.0f, {0, 0, 0}).positionKey("Front", 1.0f, {0, 0, 1});
        return c;
    }
    float frontZ() const { return drawer->find("Front")->transform().localPosition().z; }

    Engine e;
    GameObject* drawer = nullptr;
    LegacyAnimation* anim = nullptr;
};

}  // namespace

TEST_F(LegacyAnimationTest, ClipAdvancesOnlyWhileEnabled) {
    anim->addClip(slide("Open", WrapMode::Once));
    ASSERT_TRUE(anim->play());  // the first clip added is the default
    EXPECT_TRUE(anim->isPlaying("Open"));

    seconds(0.5f);
    // The tolerance is slightly more than one frame's travel, 1/60 or about 0.017.
    EXPECT_NEAR(frontZ(), 0.5f, 0.02f);

    anim->setEnabled(false);
    seconds(0.5f);
    EXPECT_NEAR(frontZ(), 0.5f, 0.02f) << "disabled: no advance";

    anim->setEnabled(true);
    seconds(0.25f);
    EXPECT_NEAR(frontZ(), 0.75f, 0.02f) << "carries on from where it was";
    seconds(0.5f);
    EXPECT_FLOAT_EQ(frontZ(), 1.0f);
    EXPECT_FALSE(anim->isPlaying()) << "a Once clip stops at its end and holds the last frame";
}

TEST_F(LegacyAnimationTest, WrapModesDecideWhatFollowsTheEnd) {
    struct Case {
        WrapMode wrap;
        float after;
        float z;
        bool playing;
    };
    // At 1.25 s, Loop has wrapped to 1.25 - 1 = 0.25, while PingPong is on its way back at 2 -
    // 1.25 = 0.75. Once and ClampForever both rest at 1, and only isPlaying() tells them apart.
    const Case cases[] = {
        {WrapMode::Once, 1.5f, 1.0f, false},
        {WrapMode::Loop, 1.25f, 0.25f, true},
        {WrapMode::PingPong, 1.25f, 0.75f, true},
        {WrapMode::ClampForever, 1.5f, 1.0f, true},
    };
    for (const Case& c : cases) {
        anim->addClip(slide("Slide", c.wrap));  // replaces the clip of the same name
        // The cases share one component, and Loop leaves its clip running, so play() has to start
        // again from zero for the next case's numbers to hold.
        anim->play("Slide");
        seconds(c.after);
        EXPECT_NEAR(frontZ(), c.z, 0.02f) << static_cast<int>(c.wrap);
        EXPECT_EQ(anim->isPlaying(), c.playing) << static_cast<int>(c.wrap);
    }
}

TEST_F(LegacyAnimationTest, RotationKeysInEulerTurnAllTheWayAndQuaternionsTakeTheShortWay) {
    AnimationClip spin("Spin", WrapMode::Once);
    // 0° and 360° are the same rotation, so the knob turns only if the angles themselves are
    // interpolated: halfway is 180°.
    spin.rotationKey("Front/Knob", 0.0f, glm::vec3(0, 0, 0)).rotationKey("Front/Knob", 1.0f, glm::vec3(0, 360, 0));
    spin.scaleKey("", 0.0f, glm::vec3(1)).scaleKey("", 1.0f, glm::vec3(2));
    AnimationClip turn("Turn", WrapMode::Once);
    turn.rotationKey("Front/Knob", 0.0f, Transform::fromEuler({0, 10, 0}))
        .rotationKey("Front/Knob", 1.0f, Transform::fromEuler({0, 350, 0}));
    anim->addClip(spin);
    anim->addClip(turn);
    Transform& knob = drawer->find("Front/Knob")->transform();

    anim->play("Spin");
    seconds(0.5f);
    const glm::vec3 fwd = knob.localRotation() * glm::vec3(0, 0, -1);
    EXPECT_NEAR(fwd.z, 1.0f, 0.02f) << "half of a full turn faces backwards";
    EXPECT_NEAR(drawer->transform().localScale().x, 1.5f, 0.02f) << "the empty path is the object itself";

    anim->play("Turn");
    seconds(0.5f);
    // Halfway along the short way the knob is back at 0° and faces -Z. The long way would give +1
    // here.
    const glm::vec3 f2 = knob.localRotation() * glm::vec3(0, 0, -1);
    EXPECT_NEAR(f2.z, -1.0f, 0.01f) << "10° to 350° passes through 0°, not 180°";
}

TEST_F(LegacyAnimationTest, MissingClipsAndPathsAreReported) {
    EXPECT_FALSE(anim->play()) << "no default clip yet";
    anim->addClip(slide("Open", WrapMode::Once));
    // An unknown name fails outright and doesn't fall back to the default clip "Open".
    EXPECT_FALSE(anim->play("Close"));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(Log::contains("no clip 'Close'"));

    AnimationClip lost("Lost");
    lost.positionKey("Nowhere", 1.0f, {1, 1, 1});
    anim->addClip(lost);
    // play() succeeds because the clip exists. A key whose path matches no object shows up only in
    // the log, checked after a few frames.
    EXPECT_TRUE(anim->play("Lost"));
    seconds(0.1f);
    EXPECT_TRUE(Log::contains("'Nowhere'"));
}
