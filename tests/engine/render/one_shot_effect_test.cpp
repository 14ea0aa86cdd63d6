/*
 * Checks that a spawned copy of an effect removes itself once its particles are gone, or at
 * maxLifetime when it loops. build() has to run first, as it finds the template that spawn()
 * copies. Time passes only in runSeconds(), in frames of a sixtieth of a second.
 */
#include "engine/render/one_shot_effect.h"

#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "scene_helpers.h"

namespace eng {
namespace {

using test::loadTestScene;

class OneShot : public ::testing::Test {
protected:
    // A template effect (inactive) with a burst on a child, and `copies` spawned copies of it.
    void build(bool looping, float maxLifetime) {
        loadTestScene(e, [&](Scene& s) {
            GameObject& fx = s.create("Template");
            GameObject& burst = s.create("Burst", &fx);
            auto& ps = burst.addComponent<ParticleSystem>();
            ps.burstCount = 10;
            ps.duration = 0.5f;
            ps.startLifetime = 1.0f;
            ps.looping = looping;
            fx.addComponent<OneShotEffect>().maxLifetime = maxLifetime;
            fx.setActive(false);
        });
        // The template was switched off while loading, so the lookup has to include inactive
        // objects.
        original = e.findIncludingInactive("Template");
    }
    GameObject& spawn() {
        GameObject& copy = e.instantiate(*original);
        copy.setName("Spawned");
        copy.setActive(true);
        return copy;
    }
    void runSeconds(float s) {
        for (int i = 0; i < int(std::lround(s * 60)); ++i) e.runFrame(1.0f / 60);
    }
    Engine e;
    GameObject* original = nullptr;
};

TEST_F(OneShot, ACopyIsRemovedOnceItsParticlesHaveDiedAndTheTemplateStays) {
    build(false, 10.0f);
    // The Ref tests false once the object is gone, so it can be checked after the removal.
    Ref<GameObject> copy = &spawn();
    runSeconds(1.0f);
    EXPECT_TRUE(copy) << "still playing: the burst's particles live for a second";
    runSeconds(0.6f);
    EXPECT_FALSE(copy) << "removed once the effect has played out";
    EXPECT_NE(e.findIncludingInactive("Template"), nullptr) << "the inactive template is never touched";
}

TEST_F(OneShot, ALoopingEffectGoesAtItsLongestLifetimeInScaledTime) {
    build(true, 3.0f);
    Ref<GameObject> copy = &spawn();
    e.time().timeScale = 0.5f;
    runSeconds(5.0f);  // 2.5 s of game time
    EXPECT_TRUE(copy);
    // Game time reaches 6.2 * 0.5 = 3.1 s, just past the 3 s limit.
    runSeconds(1.2f);
    EXPECT_FALSE(copy);
}

}  // namespace
}  // namespace eng
