// The player's hands: what the sight ray makes of the object in view, the gun by level, shooting
// and using things.
#include "game/puzzles/player_manager.h"

#include <gtest/gtest.h>

#include "engine/anim/legacy_animation.h"
#include "engine/platform/log.h"
#include "game/characters/enemy_script.h"
#include "game/puzzles/interactables.h"
#include "game/puzzles/shot_flight.h"
#include "tests/game/puzzles/puzzles_fixture.h"

namespace {

// The cross hair's two states: red over a usable thing, an enemy or a van, white over anything
// else. The tests compare all four channels exactly.
constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};

// Builds the player's hands on top of a PuzzleWorld. The world sets the level index first, then
// the gun objects are made, and only then does PlayerManager start, since its start chooses the
// gun from the level. The guns hang below the player's camera, so they turn with it.
struct Hands {
    explicit Hands(int level) : w(level) {
        eng::Scene& s = *w.engine.scenes().activeScene();
        gunCam = &s.create("GunCam", &w.object("Player/PlayerCamera"));
        m4 = &s.create("M4", gunCam);
        rocket = &s.create("Rocket", gunCam);
        flash = &s.create("MuzzleFlash", m4).addComponent<eng::ParticleSystem>();
        flash->playOnAwake = false;
        flash->stop(true);  // it woke, and played, the moment it was added to the live scene
        // Everything the gun logic may show begins hidden, so a weapon found active later was
        // switched on by PlayerManager and not by this set-up.
        gunCam->setActive(false);
        m4->setActive(false);
        rocket->setActive(false);
        pm = &w.player->addComponent<PlayerManager>();
        // The references must be filled in before the frame at the end of the constructor, because
        // that frame runs start.
        pm->GunCam = gunCam;
        pm->M4 = m4;
        pm->Rocket = rocket;
        pm->muzzleFlash = flash;
        // What a rifle shot sends flying and leaves where it lands.
        impact = &s.create("Impact");
        // The impact and the tracer are inactive templates: the scene holds them throughout, but
        // only their clones count as shots.
        impact->setActive(false);
        eng::GameObject& tracer = s.create("Tracer");
        tracer.addComponent<ShotFlight>().impact = impact;
        tracer.setActive(false);
        pm->Tracer = &tracer;
        w.frames(1);  // start: the main camera, the gun of the level
    }
    // The live copies of a template, by the name instantiate gives them.
    std::vector<eng::GameObject*> copies(const std::string& name) {
        // Looks at root objects only and skips those queued for destruction, so a round that has
        // landed no longer counts even if the scene has not yet removed it. The pointers are
        // borrowed and good only until the next frame.
        std::vector<eng::GameObject*> out;
        for (auto& root : w.engine.scenes().activeScene()->roots())
            if (root->name() == name + "(Clone)" && !root->destroyQueued()) out.push_back(root.get());
        return out;
    }
    // Moves `go` onto the sight line (or away from it) and lets a frame cast the ray.
    void inSight(eng::GameObject* go, float distance = 3.0f) {
        // Every target is parked 40 m to the side first, so that two boxes never share the sight
        // line. The chosen one then goes to camera height, 1.6 m, and null leaves the line empty.
        // A box made by target() but not yet placed is moved before any frame can see it at its
        // first 3 m.
        for (eng::GameObject* o : placed) o->transform().setPosition({40.0f, 0.0f, 0.0f});
        if (go) go->transform().setPosition({0.0f, 1.6f, -distance});
        w.frames(1);
    }
    eng::GameObject& target(const std::string& name, const std::string& tag) {
        eng::GameObject& go = w.boxAhead(name, tag, 3.0f);
        placed.push_back(&go);
        return go;
    }
    glm::vec4 crossHair() { return w.ui->CrossHair->color; }
    bool interactShown() { return w.ui->InteractableBtn->activeSelf(); }

    // Declared first, so it is built before the constructor body uses it and destroyed last. The
    // raw pointers below point into its scene and own nothing.
    PuzzleWorld w;
    eng::GameObject *gunCam, *m4, *rocket;
    eng::ParticleSystem* flash;
    eng::GameObject* impact;
    PlayerManager* pm;
    std::vector<eng::GameObject*> placed;
};

// One run of steps, each starting from what the last one left: the order is part of the test.
// Moving a step changes which state "left alone" refers to.
TEST(SightRay, TheTagOfWhatIsInSightDecidesTheCrossHairAndTheInteractButton) {
    Hands h(2);
    auto& radio = h.target("Radio", "Pickable");
    auto& enemy = h.target("Sausage", "Enemy");
    auto& van = h.target("SupplyVan", "Van");
    auto& wall = h.target("Wall", "Untagged");

    h.inSight(&radio);
    EXPECT_EQ(h.pm->Pickable.get(), &radio);
    EXPECT_EQ(h.crossHair(), kRed);
    EXPECT_TRUE(h.interactShown());

    // Nothing hit: everything stays as the last hit left it.
    h.inSight(nullptr);
    EXPECT_EQ(h.pm->Pickable.get(), &radio);
    EXPECT_EQ(h.crossHair(), kRed);
    EXPECT_TRUE(h.interactShown());

    // An enemy or a van becomes the object in sight; the interact button is left alone.
    h.inSight(&enemy);
    EXPECT_EQ(h.pm->Pickable.get(), &enemy);
    EXPECT_EQ(h.crossHair(), kRed);
    EXPECT_TRUE(h.interactShown());
    h.inSight(&van);
    EXPECT_EQ(h.pm->Pickable.get(), &van);

    // Anything else clears it.
    h.inSight(&wall);
    EXPECT_EQ(h.pm->Pickable.get(), nullptr);
    EXPECT_EQ(h.crossHair(), kWhite);
    EXPECT_FALSE(h.interactShown());

    // The van again, now after the wall has hidden the button. Earlier an enemy kept a shown
    // button shown; here the van keeps a hidden one hidden, so the ray really does not touch it in
    // either direction.
    h.inSight(&van);
    EXPECT_EQ(h.crossHair(), kRed);
    EXPECT_FALSE(h.interactShown());
}

// The boxes are one metre deep, so the ray meets them half a metre early: 9 m is hit at 8.5,
// within ten; 12 m would be hit at 11.5, beyond it; 120 m is hit at 119.5, within the drawn gun's
// 300.
TEST(SightRay, ReachesAsFarAsTheRayIsLong) {
    Hands h(2);
    auto& radio = h.target("Radio", "Pickable");
    h.inSight(&radio, 9.0f);
    EXPECT_EQ(h.pm->Pickable.get(), &radio);  // the default ten metres
    h.inSight(nullptr);
    auto& far = h.target("FarRadio", "Pickable");
    h.inSight(&far, 12.0f);
    EXPECT_EQ(h.pm->Pickable.get(), &radio) << "out of reach is nothing hit: the last one stays";
    h.pm->GunButtonClick();  // drawn: 300 m
    h.inSight(&far, 120.0f);
    EXPECT_EQ(h.pm->Pickable.get(), &far);
}

// Levels are indices from 0, as LevelSelected takes them. drawnAtStart also tells the test whether
// it must press the gun button itself before checking the drawn state.
struct GunRow {
    int level;
    bool drawnAtStart;
    bool rocket;  // the weapon drawing shows
};

class GunByLevel : public ::testing::TestWithParam<GunRow> {};

// Both kinds of row meet in the same drawn state after the first block, so one set of checks
// serves them. The button is a toggle: pressing it on a level that starts drawn would holster the
// gun.
TEST_P(GunByLevel, StartsDrawnOrHolsteredAndDrawsTheLevelsWeapon) {
    const GunRow row = GetParam();
    Hands h(row.level);
    if (!row.drawnAtStart) {
        EXPECT_FALSE(h.pm->IsGun);
        EXPECT_FALSE(h.gunCam->activeSelf());
        EXPECT_FALSE(h.w.ui->ShootBtn->activeSelf());
        EXPECT_FLOAT_EQ(h.pm->RaycastRange, 10.0f);
        h.pm->GunButtonClick();
    }
    EXPECT_TRUE(h.pm->IsGun);
    EXPECT_TRUE(h.gunCam->activeSelf());
    EXPECT_TRUE(h.w.ui->ShootBtn->activeSelf());
    EXPECT_FLOAT_EQ(h.pm->RaycastRange, 300.0f);
    EXPECT_EQ(h.rocket->activeSelf(), row.rocket);
    EXPECT_EQ(h.m4->activeSelf(), !row.rocket);

    // Holstered: the ray shortens to 5, not back to 10.
    h.pm->GunButtonClick();
    EXPECT_FALSE(h.pm->IsGun);
    EXPECT_FALSE(h.gunCam->activeSelf());
    EXPECT_FALSE(h.w.ui->ShootBtn->activeSelf());
    EXPECT_FLOAT_EQ(h.pm->RaycastRange, 5.0f);
}

// The rows sit on both sides of each change: 7 to 8 starts the gun drawn, 9 to 10 swaps the rifle
// for the rocket. 10 and 13 are the rocket rows that start holstered.
INSTANTIATE_TEST_SUITE_P(Levels, GunByLevel,
                         ::testing::Values(GunRow{0, false, false}, GunRow{7, false, false}, GunRow{8, true, false},
                                           GunRow{9, true, false}, GunRow{10, false, true}, GunRow{11, true, true},
                                           GunRow{12, true, true}, GunRow{13, false, true}, GunRow{14, true, true}));

TEST(Shooting, AHolsteredGunClicksEmptyAtNothing) {
    Hands h(2);
    h.pm->ShootButtonClick();
    EXPECT_EQ(h.w.effectCount("emptyBullets"), 1);
    EXPECT_EQ(h.w.effectCount("ShootM4"), 0);
    EXPECT_EQ(h.w.countLog("Not Anything in Sight"), 1);
    EXPECT_TRUE(h.copies("Tracer").empty());
}

TEST(Shooting, ADrawnGunFiresAtAWallAndTheRoundLandsThereWithItsImpact) {
    Hands h(8);
    auto& wall = h.target("Wall", "Untagged");
    h.inSight(&wall, 12.0f);
    // A plain wall is no object in sight, yet the shot must still find it: the round's target does
    // not come from Pickable.
    ASSERT_EQ(h.pm->Pickable.get(), nullptr);
    h.pm->ShootButtonClick();
    EXPECT_EQ(h.w.effectCount("ShootM4"), 1) << "every shot is heard";
    EXPECT_EQ(h.w.effectCount("emptyBullets"), 0);
    EXPECT_TRUE(h.flash->isPlaying());
    EXPECT_EQ(h.w.countLog("Shot: rifle at Wall"), 1);
    ASSERT_EQ(h.copies("Tracer").size(), 1u);
    EXPECT_GT(h.copies("Tracer")[0]->getComponent<ShotFlight>()->remaining(), 10.0f);
    EXPECT_TRUE(h.copies("Impact").empty()) << "nothing lands before the round gets there";
    h.w.frames(10);
    EXPECT_TRUE(h.copies("Tracer").empty());
    ASSERT_EQ(h.copies("Impact").size(), 1u);
    // The box is centred at z -12 and one metre deep, so its near face is at -12 + 0.5 = -11.5.
    // That face looks along +Z, hence an up axis with z near 1.
    const eng::GameObject& mark = *h.copies("Impact")[0];
    EXPECT_TRUE(mark.activeSelf());
    // On the wall's near face, turned out of it, towards the shooter.
    EXPECT_NEAR(mark.transform().position().z, -11.5f, 0.05f);
    EXPECT_NEAR(mark.transform().up().z, 1.0f, 1e-3f);
}

TEST(Shooting, AShotIntoTheOpenFliesOutOfSightAndLeavesNothing) {
    Hands h(9);
    h.pm->ShootButtonClick();
    EXPECT_EQ(h.w.effectCount("ShootM4"), 1);
    EXPECT_EQ(h.w.countLog("Not Anything in Sight"), 1);
    ASSERT_EQ(h.copies("Tracer").size(), 1u);
    const float speed = h.copies("Tracer")[0]->getComponent<ShotFlight>()->speed;
    // Frames to fly the whole range at 60 a second. The cast drops the fraction, so two more are
    // added: 300 m at a speed of 200, say, gives 90 + 2 = 92.
    h.w.frames(static_cast<int>(PlayerManager::kDrawnRange / speed * 60.0f) + 2);  // the whole range
    EXPECT_TRUE(h.copies("Tracer").empty());
    EXPECT_TRUE(h.copies("Impact").empty());
}

struct ShotRow {
    int level;
    const char* sound;
    bool flash;
};

class ShootingAnEnemy : public ::testing::TestWithParam<ShotRow> {};

TEST_P(ShootingAnEnemy, KillsItWithTheLevelsWeapon) {
    const ShotRow row = GetParam();
    Hands h(row.level);
    // Level 10 starts holstered; on the others a press would put the gun away.
    if (!h.pm->IsGun) h.pm->GunButtonClick();
    auto& sausage = h.target("Sausage", "Enemy");
    sausage.addComponent<EnemyScript>();
    h.inSight(&sausage);
    ASSERT_EQ(h.pm->Pickable.get(), &sausage);
    h.pm->ShootButtonClick();
    EXPECT_EQ(h.w.effectCount(row.sound), 1);
    EXPECT_EQ(h.flash->isPlaying(), row.flash);
    // The tag and the count change within the click itself, before any frame runs, so a second
    // shot cannot count the same enemy twice.
    EXPECT_EQ(sausage.tag(), "Untagged");
    EXPECT_EQ(h.w.gph->DeadSausageCount, 1);
    h.w.frames(1);
    // Gone: the next shot finds nothing in sight.
    EXPECT_EQ(h.pm->Pickable.get(), nullptr);
    h.pm->ShootButtonClick();
    EXPECT_EQ(h.w.countLog("Not Anything in Sight"), 1);
    EXPECT_EQ(h.w.gph->DeadSausageCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Weapons, ShootingAnEnemy,
                         ::testing::Values(ShotRow{8, "ShootM4", true}, ShotRow{9, "ShootM4", true},
                                           ShotRow{10, "ShootRocket", false}, ShotRow{14, "ShootRocket", false}));

TEST(Shooting, TheVanCompletesTheLevelAtOnceAndAUsableThingIsShotAtButNotUsed) {
    Hands h(9);
    auto& radio = h.target("Radio", "Pickable");
    h.inSight(&radio);
    h.pm->ShootButtonClick();
    EXPECT_EQ(h.w.effectCount("ShootM4"), 1);
    h.w.frames(5);
    EXPECT_EQ(h.copies("Impact").size(), 1u);
    EXPECT_FALSE(h.w.completed());
    EXPECT_EQ(radio.tag(), "Pickable");

    // The van completes the level inside the click, with no frame in between, unlike a used thing,
    // which takes two seconds.
    auto& van = h.target("SupplyVan", "Van");
    h.inSight(&van);
    h.pm->ShootButtonClick();
    EXPECT_TRUE(h.w.completed());
}

TEST(Interacting, UsingAThingPlaysItsClipAndCompletesTheLevelTwoSecondsLater) {
    Hands h(1);
    auto& radio = h.target("Radio", "Pickable");
    auto& anim = radio.addComponent<eng::LegacyAnimation>();
    eng::AnimationClip on("RadioOn");
    // The keys keep the radio at the place inSight gives it and lift it by 0.1 m, less than half
    // the box, so the clip does not carry it off the sight line.
    on.positionKey("", 0.0f, {0.0f, 1.6f, -3.0f}).positionKey("", 1.0f, {0.0f, 1.7f, -3.0f});
    anim.addClip(eng::AnimationClip("Idle"));
    anim.addClip(on);
    auto& use = radio.addComponent<Interactables>();
    use.anim = &anim;
    use.AnimationName = "RadioOn";
    h.inSight(&radio);
    ASSERT_TRUE(h.interactShown());

    h.pm->OnInteractableButton();
    EXPECT_TRUE(anim.isPlaying("RadioOn"));
    EXPECT_FALSE(h.interactShown());
    EXPECT_EQ(radio.tag(), "Untagged");
    // 1.9 s and then 2.1 s in all bracket the two-second delay.
    h.w.seconds(1.9);
    EXPECT_FALSE(h.w.completed());
    h.w.seconds(0.2);
    EXPECT_TRUE(h.w.completed());
}

TEST(Interacting, WithNothingUsableInSightOnlyLogs) {
    Hands h(1);
    auto& radio = h.target("Radio", "Pickable");
    radio.addComponent<Interactables>();
    auto& enemy = h.target("Sausage", "Enemy");
    h.inSight(&radio);
    h.inSight(&enemy);  // the button stays up while an enemy is in sight
    ASSERT_TRUE(h.interactShown());
    h.pm->OnInteractableButton();
    EXPECT_EQ(h.w.countLog("Nothing to use in sight: Sausage"), 1);
    EXPECT_TRUE(h.interactShown());
    EXPECT_EQ(enemy.tag(), "Enemy");
    // Longer than the two-second delay, so a completion wrongly started by the press would have
    // shown by now.
    h.w.seconds(2.5);
    EXPECT_FALSE(h.w.completed());
    EXPECT_FALSE(h.w.ui->outcomeDecided());
}

}  // namespace
